// Code-page-437 glyphs and the code-page-437 to Unicode table.
#pragma once

#include <cstdint>
#include <span>
#include <string>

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

}  // namespace pc
