// The PC screen as terminal cells: in graphics modes each character cell becomes the
// character last written there while its pixels still show it, or else a Braille
// pattern of its pixels; and which rows a short terminal shows.
#pragma once

#include <cstdint>
#include <optional>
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

// A block of pixels, colour numbers row by row.
struct PixelBlock {
    std::span<const std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The dots (bit k is dot k+1 of U+2800) of a 2 x 4 Braille pattern over the block.
// A dot is on when any pixel it covers differs from the background, so that lines
// one pixel thin stay unbroken.
std::uint8_t braille_dots(const PixelBlock& block, std::uint8_t background);

// The block's pixels as a Braille pattern in its main colour (the most common
// colour other than the background) on its background (the most common colour).
TermCell braille_cell(const PixelBlock& block);

// The character ch when the block's pixels are exactly its glyph (glyph rows, bit 7
// leftmost) in one colour on another, as a plain or an exclusive-or write leaves it:
// then the character in the glyph's colour on the rest's colour.
std::optional<TermCell> glyph_cell(const PixelBlock& block, std::span<const std::uint8_t> glyph_rows,
                                   std::uint8_t ch);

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

// A graphics screen: its pixels' colour numbers row by row, and the character last
// written in each character cell (Video::rows rows of cols).
struct GraphicsScreen {
    std::span<const std::uint8_t> pixels;
    int width = 0, height = 0;
    int cols = 80;
    std::span<const std::uint8_t> chars;
};

// The screen as Video::rows rows of 80 terminal cells (a 40-column mode takes two
// terminal cells a character). A character cell whose glyph still stands shows the
// character (then blanks). Every other terminal cell is a Braille pattern: its
// background is the colour of the cell that is most common around it (the cell and
// its eight neighbours), so that a picture drawn on a background shows as dots
// wherever it falls on the grid; its dots are the pixels of other colours, in the
// colour that most of the picture they belong to has (pixels of other colours that
// touch are one picture), so that a picture looks alike wherever it falls.
void graphics_cells(const GraphicsScreen& screen, std::span<TermCell> out);

// graphics_cells of a graphics mode's screen. shown_colour maps each colour number to
// the colour it is shown in, so that colours that look alike count as one; empty: as is.
void graphics_cells(const Video& video, std::span<TermCell> out, std::span<const std::uint8_t> shown_colour = {});

}  // namespace pc
