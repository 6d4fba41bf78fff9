// SPDX-License-Identifier: MIT
// The terminal asked for its text area's size in pixels and its device attributes.
#include "pc/front/terminal_query.h"

#include <poll.h>
#include <unistd.h>

#include <charconv>

#include "pc/front/sixel.h"

namespace pc {

namespace {

constexpr char question[] = "\x1b[14t\x1b[c";  // the text area in pixels, then the attributes
constexpr std::string_view attributes_start = "\x1b[?";

// The first attributes answer, ESC [ ? ... c, as its start, or npos.
std::size_t find_attributes(const std::string& bytes) {
    const std::size_t start = bytes.find(attributes_start);
    return start != std::string::npos && bytes.find('c', start) != std::string::npos ? start : std::string::npos;
}

// A number of at most a few digits at p, moved past it; nothing for none or one too large.
std::optional<int> take_number(const char*& p, const char* end) {
    int value = 0;
    const auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc{} || next == p || value < 0) return std::nullopt;
    p = next;
    return value;
}

}  // namespace

TerminalAnswers read_answers(std::string bytes) {
    TerminalAnswers answers;
    if (const std::size_t start = find_attributes(bytes); start != std::string::npos) {
        const std::size_t end = bytes.find('c', start);
        answers.sixel = attributes_offer_sixel(std::string_view(bytes).substr(start, end + 1 - start));
        bytes.erase(start, end + 1 - start);
    }
    // ESC [ 4 ; height ; width t
    if (const std::size_t size = bytes.find("\x1b[4;"); size != std::string::npos) {
        const std::size_t end = bytes.find('t', size);
        if (end != std::string::npos) {
            const char* p = bytes.data() + size + 4;
            const char* stop = bytes.data() + end;
            const auto h = take_number(p, stop);
            const bool semicolon = h && p < stop && *p == ';' && ++p;
            const auto w = semicolon ? take_number(p, stop) : std::nullopt;
            if (w && p == stop) {
                answers.text_height_px = *h;
                answers.text_width_px = *w;
            }
            bytes.erase(size, end + 1 - size);
        }
    }
    answers.typed = std::move(bytes);
    return answers;
}

std::optional<TerminalAnswers> ask_terminal(int in_fd, int out_fd, std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    if (write(out_fd, question, sizeof question - 1) != static_cast<ssize_t>(sizeof question - 1)) return std::nullopt;
    std::string bytes;
    const auto deadline = Clock::now() + wait;
    while (find_attributes(bytes) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd fd{in_fd, POLLIN, 0};
        if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) break;
        char chunk[256];
        const ssize_t n = read(in_fd, chunk, sizeof chunk);
        if (n <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return read_answers(std::move(bytes));
}

}  // namespace pc
