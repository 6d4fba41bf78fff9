// SPDX-License-Identifier: MIT
// Glyph look-up and the code-page-437 / Unicode mapping.
#include "pc/font.h"

#include <unordered_map>

#include "pc/cp437_table.h"

namespace pc::font_data {
extern const std::uint8_t glyphs8[256][8];
extern const std::uint8_t glyphs14[256][14];
extern const std::uint8_t glyphs16[256][16];
extern const std::uint8_t missing8[], missing14[], missing16[];
extern const int missing8_count, missing14_count, missing16_count;
}  // namespace pc::font_data

namespace pc {

std::span<const std::uint8_t> glyph(int height, std::uint8_t ch) {
    using namespace font_data;
    // A height between the stored sizes takes the next larger font, and anything above 14 takes
    // the 16-row one. The span views the static table, so it stays valid.
    if (height <= 8) return {glyphs8[ch], 8};
    if (height <= 14) return {glyphs14[ch], 14};
    return {glyphs16[ch], 16};
}

std::span<const std::uint8_t> missing_glyphs(int height) {
    using namespace font_data;
    // The same limits as in glyph, so the list belongs to the font that glyph picks for this
    // height.
    if (height <= 8) return {missing8, static_cast<std::size_t>(missing8_count)};
    if (height <= 14) return {missing14, static_cast<std::size_t>(missing14_count)};
    return {missing16, static_cast<std::size_t>(missing16_count)};
}

char32_t cp437_to_unicode(std::uint8_t ch) { return cp437::to_unicode[ch]; }

int unicode_to_cp437(char32_t cp) {
    static const auto table = [] {
        std::unordered_map<char32_t, int> t;
        // Counting down lets the lowest code win when two share a code point. Code 0 is left out,
        // so no code point maps back to it.
        for (int c = 255; c >= 1; --c) t[cp437::to_unicode[c]] = c;
        return t;
    }();
    auto it = table.find(cp);
    return it == table.end() ? -1 : it->second;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+2800, the empty Braille pattern, takes this branch and becomes E2 A0 80.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

Utf8Char first_utf8_char(std::string_view bytes) {
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    if (lead < 0x80) return {Utf8Char::Kind::whole, lead, 1};
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    // Bytes 80 to BF end here too: they only continue a character and cannot start one.
    if (length == 0) return {};
    // The mask keeps the lead byte's payload: 5 bits for a length of 2, 4 bits for 3 and 3 bits
    // for 4.
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        // Tested before the byte is read, and only after the earlier ones proved good, so E2 alone
        // is unfinished while E2 41 is broken.
        if (i == bytes.size()) return {Utf8Char::Kind::unfinished, 0, 1};
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        // The default length of 1 leaves the offending byte unread, as it may start a character
        // itself: E2 41 still yields the 41.
        if ((b & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {Utf8Char::Kind::whole, cp, length};
}

std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    while (!text.empty()) {
        const Utf8Char c = first_utf8_char(text);
        if (c.kind == Utf8Char::Kind::whole) out += c.code_point;
        // The length is at least 1 for every kind, so the loop ends even on broken text.
        text.remove_prefix(c.length);
    }
    return out;
}

}  // namespace pc
