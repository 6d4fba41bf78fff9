// SPDX-License-Identifier: MIT
// The sixel encoder for pictures of 16 colours, and the device attributes that offer it.
#include "pc/front/sixel.h"

#include <algorithm>
#include <charconv>

namespace pc {

namespace {

void append_number(std::string& out, int n) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

// One run of a sixel character: three or fewer as they are, more as a repeat.
void append_run(std::string& out, char sixel, int count) {
    if (count > 3) {
        out += '!';
        append_number(out, count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

}  // namespace

std::string sixel_image(std::span<const std::uint8_t> colours, int w, int h, const std::array<Rgb, 16>& palette) {
    std::string out;
    if (w <= 0 || h <= 0 || colours.size() < static_cast<std::size_t>(w) * h) return out;
    // P2 = 1: pixels the image leaves unset keep what was there, so that the last
    // band of six lines paints nothing below the picture.
    out += "\x1bP0;1;0q\"1;1;";
    append_number(out, w);
    out += ';';
    append_number(out, h);
    std::array<bool, 16> used{};
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) used[colours[i] & 15] = true;
    for (int k = 0; k < 16; ++k) {
        if (!used[k]) continue;
        const Rgb c = palette[k];
        out += '#';
        append_number(out, k);
        out += ";2";
        for (int v : {c.r, c.g, c.b}) {
            out += ';';
            append_number(out, (v * 100 + 127) / 255);  // per cent
        }
    }
    std::string line(static_cast<std::size_t>(w), '?');
    for (int top = 0; top < h; top += 6) {
        // Each colour of the band in its own pass over it, back to its start between.
        std::array<bool, 16> in_band{};
        const int rows = std::min(6, h - top);
        for (int y = top; y < top + rows; ++y)
            for (int x = 0; x < w; ++x) in_band[colours[static_cast<std::size_t>(y) * w + x] & 15] = true;
        bool first = true;
        for (int k = 0; k < 16; ++k) {
            if (!in_band[k]) continue;
            if (!first) out += '$';
            first = false;
            out += '#';
            append_number(out, k);
            for (int x = 0; x < w; ++x) {
                int bits = 0;
                for (int dy = 0; dy < rows; ++dy)
                    if ((colours[static_cast<std::size_t>(top + dy) * w + x] & 15) == k) bits |= 1 << dy;
                line[static_cast<std::size_t>(x)] = static_cast<char>('?' + bits);
            }
            // Nothing to paint after the last pixel of this colour.
            std::size_t end = line.find_last_not_of('?');
            for (std::size_t x = 0; end != std::string::npos && x <= end;) {
                std::size_t run = x + 1;
                while (run <= end && line[run] == line[x]) ++run;
                append_run(out, line[x], static_cast<int>(run - x));
                x = run;
            }
        }
        if (top + 6 < h) out += '-';
    }
    out += "\x1b\\";
    return out;
}

bool attributes_offer_sixel(std::string_view reply) {
    const std::size_t start = reply.find("\x1b[?");
    if (start == std::string_view::npos) return false;
    std::string_view rest = reply.substr(start + 3);
    const std::size_t end = rest.find('c');
    if (end == std::string_view::npos) return false;
    rest = rest.substr(0, end);
    while (!rest.empty()) {
        const std::size_t semi = rest.find(';');
        if (rest.substr(0, semi) == "4") return true;
        if (semi == std::string_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
    return false;
}

}  // namespace pc
