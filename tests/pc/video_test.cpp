// SPDX-License-Identifier: MIT
// BIOS video services: modes, scrolling, character writes, cursor shape.
#include "pc/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pc/font.h"

namespace pc {
namespace {

// Each case starts from a new adapter, so the mode in force beforehand is that adapter's own
// start-up mode: 7 on mono, 3 on CGA.
TEST(Video, ModesFollowTheAdapter) {
    struct Case {
        AdapterKind kind;
        int mode;
        bool ok;
    };
    const Case cases[] = {
        {AdapterKind::vga, 16, true},  {AdapterKind::vga, 7, false}, {AdapterKind::ega, 16, true},
        {AdapterKind::cga, 16, false}, {AdapterKind::cga, 6, true},  {AdapterKind::cga, 3, true},
        {AdapterKind::mono, 3, false}, {AdapterKind::mono, 7, true}, {AdapterKind::vga, 4, false},
    };
    for (const Case& c : cases) {
        Video v(c.kind);
        // Read before the request, because a refused mode must leave the current one in force, not
        // merely return false.
        const int before = v.mode();
        EXPECT_EQ(v.set_mode(c.mode), c.ok) << "mode " << c.mode;
        EXPECT_EQ(v.mode(), c.ok ? c.mode : before);
    }
    EXPECT_EQ(Video(AdapterKind::mono).mode(), 7);
    EXPECT_EQ(Video(AdapterKind::cga).mode(), 3);
}

TEST(Video, TextScrollUpAndDownFillTheFreedLines) {
    Video v;
    // Rows 0 to 4 get the letters A to E, each three columns wide, so column 2 can show what a
    // two-column scroll leaves alone.
    for (int r = 0; r < 5; ++r) {
        v.set_cursor(r, 0);
        v.write_char(static_cast<std::uint8_t>('A' + r), 0x1F, 3);
    }
    // Row r takes the letter of row r + 1, so B to E land in rows 0 to 3. Row 4 has no source and
    // becomes spaces in the attribute passed to the call.
    v.scroll(true, 1, 0x4E, 0, 0, 4, 1);  // only columns 0-1 move
    EXPECT_EQ(v.cell(0, 0).ch, 'B');
    EXPECT_EQ(v.cell(3, 1).ch, 'E');
    EXPECT_EQ(v.cell(4, 0), (Cell{' ', 0x4E}));
    EXPECT_EQ(v.cell(0, 2).ch, 'A') << "column outside the window stays";
    // Down by two: rows 0 to 2, now B, C and D, go to rows 2 to 4, and rows 0 and 1 are blanked.
    // The window's last two rows are pushed out and lost.
    v.scroll(false, 2, 0x30, 0, 0, 4, 1);
    EXPECT_EQ(v.cell(0, 0), (Cell{' ', 0x30}));
    EXPECT_EQ(v.cell(1, 1), (Cell{' ', 0x30}));
    EXPECT_EQ(v.cell(2, 0).ch, 'B');
    // Cell (2, 2) still holds its C here, since both earlier scrolls stopped at column 1, so it
    // shows that this call reaches the whole screen.
    v.scroll(true, 0, 0x17, 0, 0, 24, 79);  // n = 0 blanks everything
    EXPECT_EQ(v.cell(2, 2), (Cell{' ', 0x17}));
}

TEST(Video, GraphicsScrollMovesPixelsAndBlanksCharacters) {
    Video v;
    ASSERT_TRUE(v.set_mode(16));
    v.set_cursor(1, 0);
    v.write_char('X', 4);
    // A cell is 8 x 14 pixels in mode 16, so rows 0, 1 and 2 start at y 0, 14 and 28. The X goes
    // from row 1 to row 0, the untouched row 2 goes to row 1, and row 2 is filled with colour 1.
    v.scroll(true, 1, 1, 0, 0, 2, 0);
    EXPECT_EQ(v.cell(0, 0).ch, 'X');
    EXPECT_EQ(v.cell(1, 0).ch, 0);
    EXPECT_EQ(v.pixel(3, 28 + 3), 1) << "freed cell filled with colour 1";
    EXPECT_EQ(v.pixel(3, 14 + 3), 0) << "row 2 moved up into row 1";
    // Bit 7 of a glyph row is its leftmost pixel, hence the shift by 7 - x here and in the tests
    // below.
    const auto g = glyph(14, 'X');
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(v.pixel(x, y), ((g[y] >> (7 - x)) & 1) ? 4 : 0);
}

TEST(Video, CharacterWriteReplacesOrXorsTheCell) {
    Video v;
    ASSERT_TRUE(v.set_mode(16));
    v.fill_pixels(1);
    v.set_cursor(2, 3);
    v.write_char('A', 0x80 | 11);  // XOR: glyph pixels 1 ^ 11 = 10, the rest stays 1
    const auto g = glyph(14, 'A');
    // Column 3 times 8 pixels and row 2 times 14 lines.
    const int x0 = 24, y0 = 28;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(v.pixel(x0 + x, y0 + y), ((g[y] >> (7 - x)) & 1) ? 10 : 1);
    // The cell keeps the attribute as passed, XOR bit included: 0x80 | 11 is 0x8B.
    EXPECT_EQ(v.cell(2, 3), (Cell{'A', 0x8B}));
    // 10 ^ 11 is 1 again, which is how a program can erase such a character without saving what
    // lay under it.
    v.write_char('A', 0x80 | 11);  // the same write again restores the pixels
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(v.pixel(x0 + x, y0 + y), 1);
    // The count of 2 fills columns 3 and 4, pixels 24 to 39; x % 8 below repeats the glyph row for
    // the second cell.
    v.write_char('A', 14, 2);  // plain write: glyph in 14, the rest of both cells 0
    for (int x = 0; x < 16; ++x) EXPECT_EQ(v.pixel(x0 + x, y0), ((g[0] >> (7 - x % 8)) & 1) ? 14 : 0);
    EXPECT_EQ(v.cursor_col(), 3) << "the service does not move the cursor";
}

// Every pixel and cell of two adapters alike, and their cursors.
void expect_same_screen(const Video& a, const Video& b, const std::string& what) {
    EXPECT_EQ(a.cursor_row(), b.cursor_row()) << what;
    EXPECT_EQ(a.cursor_col(), b.cursor_col()) << what;
    // The size compared is the largest column count, whatever the mode shows. An ASSERT here
    // leaves this helper at the first difference, but the calling test goes on with its next case.
    for (int r = 0; r < Video::rows; ++r)
        for (int c = 0; c < Video::max_cols; ++c)
            ASSERT_EQ(a.cell(r, c), b.cell(r, c)) << what << " cell " << r << "," << c;
    // The bounds come from the first adapter, so both must be in the same mode.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << what << " pixel " << x << "," << y;
}

TEST(Video, TextRunIsEachCharacterWrittenAtItsColumn) {
    struct Case {
        int mode, row, col;
        const char* text;
        std::uint8_t colour;
    };
    // Besides plain runs, these start or end outside the screen: five letters from column 77 of
    // 80, five from column 37 in a 40-column mode, negative positions, column 300 and row 40. The
    // empty string must draw nothing and leave the cursor where the mode set it.
    const Case cases[] = {
        {3, 5, 10, "Find a peg!", 0x1E},
        {16, 2, 34, "Find a peg!", 0x80 | 14},
        {16, 6, 58, "17", 5},
        {16, 3, 77, "wraps", 0x80 | 3},
        {6, 24, 76, "last row", 0x81},
        {5, 0, 37, "forty", 2},
        {16, -2, -3, "clamped", 9},
        {3, 10, 300, "far right", 7},
        {16, 40, 0, "off", 4},
        {16, 0, 0, "", 4},
    };
    for (const Case& c : cases) {
        Video run, one_by_one;
        ASSERT_TRUE(run.set_mode(c.mode));
        ASSERT_TRUE(one_by_one.set_mode(c.mode));
        // On a screen of colour 0 an XOR write and a plain one would look the same; over colour 1
        // they differ in both the glyph and its background.
        run.fill_pixels(1);
        one_by_one.fill_pixels(1);
        run.write_text(c.row, c.col, c.text, c.colour);
        const std::string text = c.text;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Needed for each character because write_char leaves the cursor in place. It ends at
            // the position of the last character, and write_text must leave it there too.
            one_by_one.set_cursor(c.row, c.col + static_cast<int>(i));
            one_by_one.write_char(static_cast<std::uint8_t>(text[i]), c.colour);
        }
        expect_same_screen(run, one_by_one, "mode " + std::to_string(c.mode) + " '" + text + "'");
    }
}

TEST(Video, BlankedBoxesAndPixelRunsKeepToTheirBounds) {
    // Boxes an odd and an even number of cells wide, at odd and even columns.
    for (const int width : {1, 2, 3, 12, 13}) {
        // The last column puts the box against the right edge: 13 cells from column 67 end at
        // column 79.
        for (const int left : {0, 7, 80 - width}) {
            Video v;
            ASSERT_TRUE(v.set_mode(16));
            v.fill_pixels(2);
            // A fill takes the colour without bit 7 and does not XOR: the box must read 5, not 2 ^
            // 5 = 7.
            v.scroll(true, 0, 0x80 | 5, 3, left, 4, left + width - 1);
            for (int y = 0; y < v.height(); ++y)
                for (int x = 0; x < v.width(); ++x) {
                    const bool inside = y >= 42 && y < 70 && x >= left * 8 && x < (left + width) * 8;
                    ASSERT_EQ(v.pixel(x, y), inside ? 5 : 2) << width << " cells at " << left << ": " << x << "," << y;
                }
        }
    }
    // Runs of every length up to two words, clipped at either edge, masked to the
    // mode's colours, against the same pixels set one at a time.
    std::uint8_t colours[20];
    // The values run from 0x30 to 181, so they fit a byte but all exceed the 16 colours of mode
    // 16.
    for (int i = 0; i < 20; ++i) colours[i] = static_cast<std::uint8_t>(0x30 + i * 7);
    for (const int mode : {16, 6}) {
        for (int count = 1; count <= 20; ++count) {
            // From -5, runs of up to five pixels are wholly off the screen, and a run of six shows
            // one pixel, at x 0, in colours[5] rather than colours[0]. From 630, runs longer than
            // ten pass the right edge at 639.
            for (const int x : {-5, 0, 3, 630}) {
                Video run, one_by_one;
                ASSERT_TRUE(run.set_mode(mode));
                ASSERT_TRUE(one_by_one.set_mode(mode));
                run.set_pixel_block(x, 7, count, 1, colours);
                for (int i = 0; i < count; ++i) one_by_one.set_pixel(x + i, 7, colours[i]);
                for (int px = 0; px < run.width(); ++px)
                    ASSERT_EQ(run.pixel(px, 7), one_by_one.pixel(px, 7)) << mode << ": " << count << " from " << x;
            }
        }
    }
}

TEST(Video, PixelBlocksAreClippedRowByRow) {
    std::uint8_t colours[3 * 13];
    for (int i = 0; i < 3 * 13; ++i) colours[i] = static_cast<std::uint8_t>(i * 5);
    // The outermost positions leave nothing visible: 13 columns from -20 end at -8, and 3 rows
    // from -3 end at -1. At y -1 the first source row is dropped, at 348 the last.
    for (const int x : {-20, -5, 0, 630, 640})
        for (const int y : {-3, -1, 0, 348, 350}) {
            Video block, one_by_one;
            ASSERT_TRUE(block.set_mode(16));
            ASSERT_TRUE(one_by_one.set_mode(16));
            block.set_pixel_block(x, y, 13, 3, colours);
            // Clipping must not change the step between source rows: at x -5 the first visible
            // pixel of row r is colours[r * 13 + 5].
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 13; ++c) one_by_one.set_pixel(x + c, y + r, colours[r * 13 + c]);
            expect_same_screen(block, one_by_one, "block at " + std::to_string(x) + "," + std::to_string(y));
        }
}

// A blanked box in graphics, then each kind of drawing over part of it: what is
// read back is the blank where nothing else was drawn, whenever it is read.
TEST(Video, BlanksShowUnderWhateverIsDrawnAfterThem) {
    const auto g = glyph(14, 'A');
    // The glyph stands in cell (0, 0) alone, so pixels from x 8 on are never ink.
    const auto ink = [&](int x, int y) { return x < 8 && ((g[y % 14] >> (7 - x)) & 1) != 0; };
    struct Case {
        const char* what;
        void (*draw)(Video&);
        // A plain function pointer takes only lambdas without captures, so the glyph bit is worked
        // out by the caller and passed in.
        int (*expect)(int x, int y, bool glyph_pixel);  // cell (0, 0) and (0, 1), pixels x 0-15, y 0-13
        // Defaults to the colour the screen is filled with first; the cases that repaint the whole
        // screen give their own.
        int outside = 1;                                // cell (0, 2), never blanked
    };
    const Case cases[] = {
        {"xor glyph", [](Video& v) { v.write_text(0, 0, "A", 0x80 | 3); },
         [](int, int, bool on) { return on ? 6 : 5; }},
        {"plain glyph", [](Video& v) { v.write_text(0, 0, "A", 3); },
         [](int x, int, bool on) { return on      ? 3
                                          : x < 8 ? 0
                                                  : 5; }},
        {"two xor glyphs",
         [](Video& v) {
             // Over the blank's 5, the first write gives 5 ^ 3 = 6 and the second 6 ^ 3 = 5.
             v.write_text(0, 0, "A", 0x80 | 3);
             v.write_text(0, 0, "A", 0x80 | 3);
         },
         [](int, int, bool) { return 5; }},
        {"pixel run",
         [](Video& v) {
             // Pixels 6, 7 and 8 cross from one blanked cell into the next, so each is drawn over
             // in part and must keep its 5 elsewhere.
             const std::uint8_t c[3] = {9, 9, 9};
             v.set_pixel_block(6, 4, 3, 1, c);
         },
         [](int x, int y, bool) { return y == 4 && x >= 6 && x < 9 ? 9 : 5; }},
        {"one pixel", [](Video& v) { v.set_pixel(12, 13, 9); },
         [](int x, int y, bool) { return x == 12 && y == 13 ? 9 : 5; }},
        {"scrolled down a row", [](Video& v) { v.scroll(false, 1, 2, 0, 0, 1, 1); }, [](int, int, bool) { return 2; }},
        {"whole screen filled", [](Video& v) { v.fill_pixels(7); }, [](int, int, bool) { return 7; }, 7},
        {"mode set again", [](Video& v) { v.set_mode(16); }, [](int, int, bool) { return 0; }, 0},
    };
    for (const Case& c : cases) {
        Video v;
        ASSERT_TRUE(v.set_mode(16));
        v.fill_pixels(1);
        // Blanks rows 0 and 1 of columns 0 and 1, that is x 0 to 15; pixel 16, checked at the end,
        // is the first one beyond the box.
        v.scroll(true, 0, 5, 0, 0, 1, 1);
        c.draw(v);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(v.pixel(x, y), c.expect(x, y, ink(x, y))) << c.what << ": " << x << "," << y;
        EXPECT_EQ(v.pixel(16, 0), c.outside) << c.what;
    }
    // The blank moved by a scroll goes with its cells.
    Video v;
    ASSERT_TRUE(v.set_mode(16));
    v.scroll(true, 0, 5, 3, 0, 3, 0);
    v.scroll(true, 2, 0, 1, 0, 3, 0);
    EXPECT_EQ(v.pixel(0, 14), 5);
    EXPECT_EQ(v.pixel(0, 42), 0);
}

TEST(Video, CursorShapeAndPalette) {
    Video v;
    EXPECT_FALSE(v.cursor_shape().hidden());
    CursorShape s = v.cursor_shape();
    // Bit 5 of the start line hides the cursor; the line numbers themselves stay as they were.
    s.start |= 0x20;
    v.set_cursor_shape(s);
    EXPECT_TRUE(v.cursor_shape().hidden());
    ASSERT_TRUE(v.set_mode(16));
    // The default colour 6 is brown: its green is 0x55, half the 0xAA that would make it dark
    // yellow.
    EXPECT_EQ(v.colour_rgb(6), (Rgb{0xAA, 0x55, 0x00}));
    EXPECT_EQ(v.colour_rgb(9), (Rgb{0x55, 0x55, 0xFF}));
    // A register value has six bits, two for each of red, green and blue; 63 sets them all, giving
    // full white.
    v.set_palette_register(1, 63);
    EXPECT_EQ(v.colour_rgb(1), (Rgb{0xFF, 0xFF, 0xFF}));
    ASSERT_TRUE(v.set_mode(6));
    EXPECT_EQ(v.colour_rgb(1), (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST(Font, ConsoleFontsCoverCodePage437) {
    // The characters Debian's console fonts lack; they show as a hollow box. A
    // taller font borrows the next smaller font's glyph, stretched, where it has none.
    auto list = [](int h) {
        std::string s;
        for (std::uint8_t c : missing_glyphs(h)) s += std::to_string(c) + " ";
        return s;
    };
    EXPECT_EQ(list(8), "158 169 236 239 240 ");
    EXPECT_EQ(list(14), "158 169 236 239 240 ");
    EXPECT_EQ(list(16), "");
    // Codes 24 and 25 are control codes in ASCII but have arrows as their pictures in code page
    // 437.
    EXPECT_EQ(cp437_to_unicode(24), U'↑');
    EXPECT_EQ(cp437_to_unicode(25), U'↓');
    EXPECT_EQ(cp437_to_unicode(219), U'█');
    EXPECT_EQ(unicode_to_cp437(U'░'), 176);
    int lit = 0;
    // The full block must light all eight pixels of every row, so the count of 0xFF rows equals
    // the font's height.
    for (std::uint8_t row : glyph(14, 219)) lit += row == 0xFF;
    EXPECT_EQ(lit, 14);
    // Only code 0, the space and 255 (no-break space) may be drawn empty.
    for (int h : {8, 14, 16}) {
        // The bounds leave out codes 0 and 255, and the space is skipped inside the loop.
        for (int c = 1; c < 255; ++c) {
            if (c == ' ') continue;
            const auto g = glyph(h, static_cast<std::uint8_t>(c));
            EXPECT_TRUE(std::any_of(g.begin(), g.end(), [](std::uint8_t row) { return row != 0; }))
                << "character " << c << " is empty in the 8 x " << h << " font";
        }
    }
}

}  // namespace
}  // namespace pc
