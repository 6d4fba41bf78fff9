// SPDX-License-Identifier: MIT
// Escaping and cutting echoed input, and counts with their plurals.
#include "solve/wording.h"

namespace solve {

namespace {

constexpr std::size_t most_shown = 64;

}  // namespace

std::string shown(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The limit counts input bytes, so 64 escaped ones give 256 characters before the
        // ellipsis, and a text of exactly 64 bytes gets none.
        if (i == most_shown) return out + "…";
        // Where char is signed, a byte such as 0xe9 would be negative and index outside hex.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Only 1 goes without the s: "peg" gives "0 pegs", "1 peg".
std::string counted(std::uint64_t n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace solve
