// SPDX-License-Identifier: MIT
// The PC screen on a terminal's grid of cells: what a cell shows, the text colour
// a terminal shows for a colour, and which of the 25 rows a short terminal shows.
#pragma once

#include <cstdint>
#include <span>

#include "pc/video.h"

namespace pc {

// What one terminal cell shows. Colours are the adapter's colour numbers in
// graphics modes and text colours (0-15) in text modes.
struct TermCell {
    char32_t ch = U' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    bool operator==(const TermCell&) const = default;
};

// A cell that shows nothing: a blank (or an empty Braille pattern, or a character in
// the background's colour) on black.
bool blank_cell(const TermCell& cell);

// The rows of the 25-row PC screen a terminal of `lines` lines shows: all of them;
// or, on a 24-line terminal, rows 0-23 while the last row (last_row, its cells) is
// blank, else rows 1-24 with hidden_row_mark in reverse video in the top row's last
// column. count 0: too few lines.
struct ShownRows {
    int first = 0;
    int count = 0;
    bool operator==(const ShownRows&) const = default;
};
ShownRows shown_rows(int lines, std::span<const TermCell> last_row);
inline constexpr char32_t hidden_row_mark = U'\u2191';  // an arrow up: a row above is hidden

// The text colour (0-15) that looks most like rgb: how a terminal shows a colour.
std::uint8_t nearest_text_colour(Rgb rgb);

}  // namespace pc
