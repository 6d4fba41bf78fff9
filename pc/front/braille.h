// SPDX-License-Identifier: MIT
// A graphics screen as terminal cells: each character cell becomes the character
// last written there while its pixels still show it, or else a Braille pattern of its pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "pc/front/terminal_cells.h"
#include "pc/video.h"

namespace pc {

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
