// SPDX-License-Identifier: MIT
// Escaping and cutting echoed input, counts with their plurals, sizes, and the sentences of
// answers and progress.
#include "solve/wording.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "pc/quoted.h"
#include "peg/geometry.h"

namespace solve {

namespace {

// Measured in bytes of the raw input, so a cut reply whose bytes need escaping can still fill far
// more than 64 columns.
constexpr std::size_t most_shown = 64;

}  // namespace

std::string shown(const std::string& text) {
    // The cut comes before the escaping, so it can never split a \xNN in two; the "…" is added
    // after it, so its own non-ASCII bytes are not escaped.
    if (text.size() > most_shown) return quoted_text::for_terminal(std::string_view(text).substr(0, most_shown)) + "…";
    return quoted_text::for_terminal(text);
}

std::string counted(std::uint64_t n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string grouped(std::uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: for 12345678 at i = 2 (six
        // left) and i = 5 (three left). The test i > 0 keeps 123 from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string size_text(std::size_t bytes) {
    constexpr double mib = 1024.0 * 1024.0;
    const double in_mib = static_cast<double>(bytes) / mib;
    std::ostringstream s;
    if (bytes < 1024) {
        s << counted(bytes, "byte");
    } else if (bytes < 1024 * 1024) {
        // Adding 1023 makes the whole-number division round up: 1025 bytes give 2 KiB, and 1048575
        // give 1024 KiB, not 1 MiB.
        s << (bytes + 1023) / 1024 << " KiB";
    } else if (in_mib < 1024) {
        s << static_cast<std::uint64_t>(std::ceil(in_mib)) << " MiB";
    } else {
        // Rounded up to a tenth before printing, since setprecision alone would round to the
        // nearest: 6.11 becomes 6.2.
        s << std::fixed << std::setprecision(1) << std::ceil(in_mib / 1024 * 10) / 10 << " GiB";
    }
    return s.str();
}

std::string verdict_sentence(const SolveResult& r) {
    if (!r.winnable) return "This board can no longer reach the endgame.";
    // Must come before front(), which needs a non-empty list.
    if (r.moves.empty()) return "The board already matches the endgame: no jump is needed.";
    const Move& m = r.moves.front();
    return "This board can still be won: jump " + std::to_string(m.from) + " over " +
           std::to_string(peg::jump_between(m.from, m.to).over) + " into " + std::to_string(m.to) + ".";
}

std::string memory_need_text(const OutOfMemory& e) {
    return "this " +
           (e.whole_estimate ? "search would need about " + size_text(e.needed_bytes) + " (estimated from its levels)"
                             : "needs at least " + size_text(e.needed_bytes)) +
           ", more than the " + size_text(e.cap_bytes);
}

std::string progress_text(const SearchProgress& p, double seconds) {
    std::ostringstream s;
    switch (p.phase) {
        case Phase::depth_first:
            s << "depth-first search: " << grouped(p.positions) << " positions";
            // Without this test a zero time would divide by zero, and the result would not fit the
            // integer cast.
            if (seconds > 0)
                s << ", " << grouped(static_cast<std::uint64_t>(static_cast<double>(p.positions) / seconds))
                  << " a second";
            break;
        case Phase::probe: s << "exact search, a sample followed to the other side from " << p.pegs << " pegs"; break;
        case Phase::meeting_level: s << "exact search, meeting on the level of " << p.pegs << " pegs"; break;
        case Phase::forward_level:
        case Phase::backward_level:
            s << "exact search, " << (p.phase == Phase::forward_level ? "forward" : "backward") << " level of "
              << p.pegs << " pegs: " << grouped(p.positions) << " positions";
            break;
    }
    return s.str();
}

double time_left_seconds(double share_done, double spent_seconds) {
    // The floor on the share also keeps the division below away from zero.
    if (spent_seconds < 1 || share_done < 0.01) return -1;
    // Assumes a steady pace: a quarter done after 30 s leaves 30 * 0.75 / 0.25 = 90 s.
    return spent_seconds * (1 - share_done) / share_done;
}

std::string time_left_text(double share_done, double spent_seconds) {
    const double left = time_left_seconds(share_done, spent_seconds);
    // The sum is the estimated whole run: half done after 4 s makes 8 s, so nothing is shown.
    if (left < 0 || spent_seconds + left < 10) return "";
    std::ostringstream s;
    // So 87 s reads "85 s", 90 s reads "2 min", and the last moments read "1 s", never "0 s".
    s << ", ";
    // To the nearest second, 5 s or minute: rounded up, a few seconds left would read twice as
    // long.
    if (left < 20)
        s << std::max(1L, std::lround(left)) << " s";
    else if (left < 90)
        s << std::lround(left / 5) * 5 << " s";
    else
        s << std::lround(left / 60) << " min";
    s << " to go";
    return s.str();
}

}  // namespace solve
