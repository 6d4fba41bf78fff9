// SPDX-License-Identifier: MIT
// Code-page-437 glyphs and the code-page-437 to Unicode table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pc {

// Glyph rows for a character, one byte a row (bit 7 = leftmost pixel).
// height is 8, 14 or 16.
std::span<const std::uint8_t> glyph(int height, std::uint8_t ch);

// The Unicode code point that shows a code-page-437 character (graphic characters
// for 1-31 and 127; 0 shows as a blank).
char32_t cp437_to_unicode(std::uint8_t ch);
// The code-page-437 character for a code point, or -1 when there is none.
int unicode_to_cp437(char32_t cp);

// Characters the console fonts lack; they are drawn as a visible substitute.
std::span<const std::uint8_t> missing_glyphs(int height);

// Appends the UTF-8 encoding of cp.
void append_utf8(std::string& out, char32_t cp);

// The character that UTF-8 bytes start with.
struct Utf8Char {
    enum class Kind {
        whole,       // code_point, taking length bytes
        broken,      // the first byte starts no character, or the next byte does not continue it
        unfinished,  // the bytes end inside a character that more bytes may complete
    };
    Kind kind = Kind::broken;
    char32_t code_point = 0;
    std::size_t length = 1;  // 1 unless whole: a reader skips the first byte and reads on
};
// bytes must not be empty. Lead bytes C0, C1 and F5-FF (overlong or past U+10FFFF)
// start no character.
Utf8Char first_utf8_char(std::string_view bytes);
// The code points of a UTF-8 text; bytes that are no whole character are skipped.
std::u32string decode_utf8(std::string_view text);

}  // namespace pc
