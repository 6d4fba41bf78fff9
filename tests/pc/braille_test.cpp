// SPDX-License-Identifier: MIT
// Graphics cells as terminal cells: Braille patterns of the pixels, and characters
// where the glyph last written still stands.
#include "pc/front/braille.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pc/font.h"

namespace pc {
namespace {

struct Block {
    int width, height;
    std::vector<std::uint8_t> px;
    Block(int w, int h, std::uint8_t fill = 0) : width(w), height(h), px(static_cast<std::size_t>(w * h), fill) {}
    void set(int x, int y, std::uint8_t c) { px[static_cast<std::size_t>(y * width + x)] = c; }
    PixelBlock view() const { return PixelBlock{px, width, height}; }
};

TEST(Braille, DotsCoverTheirPartOfTheCell) {
    // 8 x 14 cells: dot rows cover pixel rows 0-2, 3-6, 7-9, 10-13; dot columns 0-3, 4-7.
    struct Case { int x, y; std::uint8_t dots; };
    const Case cases[] = {
        {0, 0, 0x01}, {3, 2, 0x01}, {4, 0, 0x08}, {0, 3, 0x02}, {7, 6, 0x10},
        {0, 7, 0x04}, {5, 9, 0x20}, {0, 10, 0x40}, {7, 13, 0x80},
    };
    for (const Case& c : cases) {
        Block b(8, 14);
        b.set(c.x, c.y, 9);
        EXPECT_EQ(braille_dots(b.view(), 0), c.dots) << "pixel " << c.x << "," << c.y;
    }
    // One-pixel lines stay whole: a horizontal one lights its dot row, a vertical one
    // its dot column, a diagonal one a staircase.
    Block h(8, 14), v(8, 14), d(8, 8);
    for (int i = 0; i < 8; ++i) h.set(i, 8, 1), d.set(i, i, 1);
    for (int i = 0; i < 14; ++i) v.set(5, i, 1);
    EXPECT_EQ(braille_dots(h.view(), 0), 0x04 | 0x20);
    EXPECT_EQ(braille_dots(v.view(), 0), 0x08 | 0x10 | 0x20 | 0x80);
    EXPECT_EQ(braille_dots(d.view(), 0), 0x01 | 0x02 | 0x20 | 0x80);
    // a 4 x 8 slice (a 40-column mode's half cell): dots of 2 x 2 pixels
    Block s(4, 8);
    s.set(2, 7, 3);
    EXPECT_EQ(braille_dots(s.view(), 0), 0x80);
}

TEST(Braille, CellTakesTheMostCommonColourAsBackground) {
    // mostly colour 1, a stripe of 4 and a dot of 2: 4 on 1, the dot shown too
    Block b(8, 8, 1);
    for (int y = 0; y < 8; ++y) b.set(0, y, 4), b.set(1, y, 4);
    b.set(7, 0, 2);
    EXPECT_EQ(braille_cell(b.view()), (TermCell{U'\u2800' + (0x01 | 0x02 | 0x04 | 0x40 | 0x08), 4, 1}));
    // a filled area: no dots at all, just its colour
    EXPECT_EQ(braille_cell(Block(8, 14, 5).view()), (TermCell{U' ', 5, 5}));
    // mostly lit: the lit colour is the background and the dark pixels the pattern
    Block lit(8, 8, 15);
    lit.set(0, 0, 0);
    EXPECT_EQ(braille_cell(lit.view()), (TermCell{U'\u2801', 0, 15}));
}

TEST(Braille, GlyphCellsNeedTheExactGlyph) {
    const auto g = glyph(14, 'A');
    auto draw = [&](std::uint8_t on, std::uint8_t off) {
        Block b(8, 14);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x) b.set(x, y, ((g[y] << x) & 0x80) ? on : off);
        return b;
    };
    EXPECT_EQ(glyph_cell(draw(14, 0).view(), g, 'A'), (TermCell{U'A', 14, 0})) << "plain write";
    EXPECT_EQ(glyph_cell(draw(2, 1).view(), g, 'A'), (TermCell{U'A', 2, 1})) << "over a background";
    EXPECT_FALSE(glyph_cell(draw(3, 3).view(), g, 'A')) << "glyph in its background's colour";
    Block touched = draw(14, 0);
    touched.set(0, 13, 14);
    EXPECT_FALSE(glyph_cell(touched.view(), g, 'A')) << "a pixel drawn over it";
    Block two_colours = draw(14, 0);
    for (int x = 0; x < 8; ++x)
        if ((g[6] << x) & 0x80) two_colours.set(x, 6, 12);
    EXPECT_FALSE(glyph_cell(two_colours.view(), g, 'A'));
    // blank and full glyphs
    EXPECT_EQ(glyph_cell(Block(8, 14, 6).view(), glyph(14, ' '), ' '), (TermCell{U' ', 6, 6}));
    EXPECT_EQ(glyph_cell(Block(8, 14, 6).view(), glyph(14, 219), 219), (TermCell{U'\u2588', 6, 0}));
}

TEST(Braille, GraphicsRowsShowTextAsTextAndTheRestAsPatterns) {
    Video v;
    ASSERT_TRUE(v.set_mode(16));
    std::array<TermCell, 80 * 25> screen{};
    std::span<const TermCell> row;
    auto show_row = [&](int r, std::span<const std::uint8_t> shown = {}) {
        graphics_cells(v, screen, shown);
        row = std::span<const TermCell>(screen).subspan(static_cast<std::size_t>(r * 80), 80);
    };
    v.set_cursor(0, 0);
    v.write_char('H', 14);
    v.set_cursor(0, 1);
    v.write_char('i', 14);
    v.set_pixel(8 + 7, 13, 9);  // a pixel into the 'i'
    for (int y = 0; y < 14; ++y) v.set_pixel(2 * 8 + 4, y, 3);  // a line through cell 2
    show_row(0);
    EXPECT_EQ(row[0], (TermCell{U'H', 14, 0}));
    EXPECT_EQ(row[1].ch & ~0xFFu, 0x2800u) << "the 'i' was drawn over";
    EXPECT_EQ(row[2], (TermCell{U'\u2800' + (0x08 | 0x10 | 0x20 | 0x80), 3, 0}));
    EXPECT_EQ(row[3], (TermCell{U' ', 0, 0}));

    // an exclusive-or write over a filled screen reads as text; written twice it is gone
    v.fill_pixels(1);
    v.set_cursor(1, 5);
    v.write_char('B', 0x80 | 3);
    show_row(1);
    EXPECT_EQ(row[5], (TermCell{U'B', 1 ^ 3, 1}));
    v.write_char('B', 0x80 | 3);
    show_row(1);
    EXPECT_EQ(row[5], (TermCell{U' ', 1, 1}));

    // colour numbers shown alike count as one colour: no pattern between them
    v.set_mode(16);
    for (int x = 0; x < 8; ++x) v.set_pixel(x, 0, 9);
    const std::array<std::uint8_t, 16> shown{0, 1, 2, 3, 4, 5, 6, 7, 8, 0};
    show_row(0, shown);
    EXPECT_EQ(row[0], (TermCell{U' ', 0, 0}));
    EXPECT_EQ(nearest_text_colour(Rgb{0xAA, 0x55, 0x00}), 6);
    EXPECT_EQ(nearest_text_colour(Rgb{0xF0, 0xF0, 0x60}), 14);
    // dim colours as far from black as from their own colour stay visible
    EXPECT_EQ(nearest_text_colour(ega_rgb(8)), 1);  // dark blue: one third of blue
    EXPECT_EQ(nearest_text_colour(ega_rgb(16)), 2);
    EXPECT_EQ(nearest_text_colour(Rgb{0, 0, 0}), 0);

    // the 40-column mode: a character takes two terminal cells, patterns are halves
    ASSERT_TRUE(v.set_mode(5));
    v.set_cursor(2, 0);
    v.write_char('Q', 3);
    v.set_pixel(8 + 6, 2 * 8, 2);
    show_row(2);
    EXPECT_EQ(row[0], (TermCell{U'Q', 3, 0}));
    EXPECT_EQ(row[1], (TermCell{U' ', 0, 0}));
    EXPECT_EQ(row[2], (TermCell{U' ', 0, 0}));
    EXPECT_EQ(row[3], (TermCell{U'\u2808', 2, 0}));
}

// A picture on a background (a peg on the board: a red head, brown body, black
// outline on cyan) shows as dots in its main colour on the background's colour in every
// cell it touches, wherever it falls on the cell grid.
TEST(Braille, APictureLooksAlikeWhereverItFalls) {
    Video v;
    ASSERT_TRUE(v.set_mode(16));
    std::array<TermCell, 80 * 25> screen{};
    for (const auto& [left, top] : {std::pair{16, 28}, {19, 33}, {22, 38}, {20, 41}}) {
        v.fill_pixels(3);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 14; ++x) {
                const bool edge = x == 0 || y == 0 || x == 13 || y == 11;
                v.set_pixel(left + x, top + y, edge ? 0 : y < 5 ? 4 : 6);  // mostly brown (6)
            }
        graphics_cells(v, screen);
        int touched = 0;
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c) {
                const TermCell& cell = screen[static_cast<std::size_t>(r * 80 + c)];
                if (cell == TermCell{U' ', 3, 3}) continue;
                ++touched;
                EXPECT_EQ(cell.bg, 3) << "cell " << r << "," << c << " of the picture at " << left << "," << top;
                EXPECT_EQ(cell.fg, 6) << "cell " << r << "," << c << " of the picture at " << left << "," << top;
            }
        EXPECT_GE(touched, 2) << "the picture at " << left << "," << top;
    }
}

}  // namespace
}  // namespace pc
