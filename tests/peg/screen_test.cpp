// SPDX-License-Identifier: MIT
// tarnok's screens: the text board's cells, the graphics board's pixels, the
// character writer, and how a selection and the pointer are drawn.
#include <gtest/gtest.h>

#include "peg/screen.h"
#include "tarnok_runs.h"

namespace peg {
namespace {

using testing::from_title;
using testing::Session;
using testing::TextDump;

// Plays scripted keys through the whole program, then compares what its display holds with literal
// cells and pixels. Text board tests run with /C and read a dump of characters and attributes;
// graphics tests run with no argument and read pixels from the machine's video. The small case
// tables feed helpers that check a value at each listed place and name that place on a mismatch.
// The writer tests first run the program, because they then call its drawing functions directly on
// the state and screen the run leaves behind.
struct CellCase {
    int row, col;
    char32_t ch;
    int attr;
};

void expect_cells(const TextDump& d, std::initializer_list<CellCase> cases, const std::string& what) {
    for (const CellCase& k : cases) {
        EXPECT_EQ(d.at(k.row, k.col), k.ch) << what << " at row " << k.row << ", column " << k.col;
        EXPECT_EQ(d.attr(k.row, k.col), k.attr) << what << " at row " << k.row << ", column " << k.col;
    }
}

// Takes one column per byte of text, so it suits plain ASCII only. Each cell's attribute is
// checked too, so a string with a single wrongly coloured letter fails.
void expect_text(const TextDump& d, int row, int col, const std::string& text, int attr, const std::string& what) {
    EXPECT_EQ(d.text(row, col, static_cast<int>(text.size())), text) << what << " on row " << row;
    for (int c = col; c < col + static_cast<int>(text.size()); ++c)
        EXPECT_EQ(d.attr(row, c), attr) << what << " at row " << row << ", column " << c;
}

TEST(TextBoard, CellsAndAttributesAsLaidOut) {
    Session s(from_title(""));
    s.run({"/C"});
    const TextDump d = s.screen();
    EXPECT_EQ(d.mode, 3);
    // Hole cells follow row 2r+3, column 7c+13: hole 19, in row 4 and column 4 of the board, lands
    // at row 11, column 41, with its pointer one row higher. The corner cells pin the slab to rows
    // 4 to 18 and columns 17 to 65, and its shadow to one row down and two columns wide.
    expect_cells(d,
                 {
                     {0, 0, U' ', 0x11},   {3, 17, U' ', 0x11},  {4, 17, U' ', 0x3B},  {18, 65, U' ', 0x3B},
                     {4, 66, U' ', 0x11},  {5, 66, U' ', 0x00},  {18, 67, U' ', 0x00}, {19, 18, U' ', 0x00},
                     {19, 67, U' ', 0x00}, {19, 17, U' ', 0x11}, {20, 18, U' ', 0x11}, {5, 68, U' ', 0x11},
                     {5, 34, U'!', 0x30},  {5, 48, U'!', 0x30},  {11, 20, U'!', 0x30}, {17, 48, U'!', 0x30},
                     {11, 41, U'.', 0x30}, {10, 41, U'\u2193', 0x3A},
                     {6, 58, U'1', 0x3B},  {6, 59, U'9', 0x3B},  {6, 60, U' ', 0x3B},
                     {24, 20, U' ', 0x11}, {24, 59, U' ', 0x1E}, {24, 60, U' ', 0x11},
                 },
                 "text board");
    expect_text(d, 4, 56, "Marker", 0x3B, "legend");
    expect_text(d, 5, 55, "Location", 0x3B, "legend");
    expect_text(d, 17, 19, "Tarnok", 0x34, "board name");
    // The 38 characters fill columns 21 to 58, yet column 59 above also carries 0x1E, because the
    // prompt's box is one column longer than its text.
    expect_text(d, 24, 21, "(ESC) to quit (M)enu (D)isplay endgame", 0x1E, "prompt");
    EXPECT_TRUE(s.machine.video.cursor_shape().hidden());
}

TEST(TextBoard, SelectionAndPointerCharacters) {
    // Select hole 19's neighbour 18, move away, come back and unselect it.
    Session s(from_title("<left><ret><left>"));
    s.run({"/C"});
    // Selection shows only in the peg's attribute, 0x30 becoming 0x3A. The cell the pointer left
    // must be blank again, though it keeps the pointer's attribute.
    expect_cells(s.screen(),
                 {{11, 34, U'!', 0x3A}, {10, 27, U'\u2193', 0x3A}, {10, 34, U' ', 0x3A}, {6, 58, U'1', 0x3B}, {6, 59, U'7', 0x3B}},
                 "selected 18, pointer on 17");
    Session back(from_title("<left><ret><left><right><ret>"));
    back.run({"/C"});
    expect_cells(back.screen(), {{11, 34, U'!', 0x30}, {10, 34, U'\u2193', 0x3A}, {6, 59, U'8', 0x3B}},
                 "18 unselected");
    EXPECT_FALSE(back.g.view.selected);
    // A one-digit hole number stands in column 59 and nothing of the longer one
    // before it is left.
    Session up(from_title("<up><up>"));
    up.run({"/C"});
    // The pointer goes from 19 over 12 to 6, so the 1 of "12" has to be blanked in column 58.
    expect_cells(up.screen(), {{6, 58, U' ', 0x3B}, {6, 59, U'6', 0x3B}, {6, 60, U' ', 0x3B}}, "pointer on 6");
}

TEST(CharacterWriter, OneCharacterTextsMoveOneColumnRight) {
    Session s(from_title(""));
    s.run({"/C"});
    Tarnok& g = s.g;
    g.view.text_color = 0x1F;
    // Asked for column 10, the single character lands in 11 and column 10 keeps the screen's own
    // attribute; the two-character text starts exactly where asked.
    put_text(g, "7", 1, 10);
    put_text(g, "42", 1, 20);
    const TextDump d = s.screen();
    expect_cells(d, {{1, 10, U' ', 0x11}, {1, 11, U'7', 0x1F}, {1, 20, U'4', 0x1F}, {1, 21, U'2', 0x1F}}, "put_text");
    show_prompt(g, PromptWait::no, 24, std::string(38, 'x'));
    // A second dump is needed, since the first was taken before the prompt was drawn.
    const TextDump p = s.screen();
    EXPECT_EQ(p.attr(24, 20), 0x11);
    EXPECT_EQ(p.at(24, 21), U'x');
    EXPECT_EQ(p.attr(24, 59), 0x1E) << "the box reaches one column past the text";
    EXPECT_EQ(p.attr(24, 60), 0x11);
}

TEST(CharacterWriter, TextInGraphicsIsExclusiveOrAndWritingItTwiceRestores) {
    Session s(from_title(""));
    s.run({});
    Tarnok& g = s.g;
    const pc::Video& v = s.machine.video;
    std::vector<std::uint8_t> before;
    for (int y = 14; y < 28; ++y)
        for (int x = 80; x < 160; ++x) before.push_back(v.pixel(x, y));
    g.view.text_color = 14;
    put_text(g, "Tarnok 19", 1, 10);
    int white = 0;
    for (int y = 14; y < 28; ++y)
        for (int x = 80; x < 160; ++x) white += v.pixel(x, y) == 15;
    EXPECT_GT(white, 20) << "14 over the blue screen shows white";
    // The colours combine bit by bit: 14 over blue 1 gives 15, and 14 over 15 gives 1 again.
    put_text(g, "Tarnok 19", 1, 10);
    std::size_t i = 0, differ = 0;
    // Must scan in the same order as the capture, as i simply counts through the saved pixels.
    for (int y = 14; y < 28; ++y)
        for (int x = 80; x < 160; ++x) differ += v.pixel(x, y) != before[i++];
    EXPECT_EQ(differ, 0u);
}

TEST(CharacterWriter, AFlashedMessageStaysAboutTwoSecondsAlsoOverMidnight) {
    // RETURN on the empty centre hole flashes "Find a peg!"; the virtual clock
    // moves one tick a reading.
    for (std::uint32_t start : {1000u, pc::ticks_per_day - 20}) {
        support::ScriptedMachine m(support::Script(from_title("<ret>")).from_tick(start));
        support::ScriptedMachine::status_of([&] { tarnok_program(m.machine, {"/C"}); });
        // Adding a day before the remainder keeps the unsigned difference right when the clock
        // wraps. Starting 20 ticks before midnight and ending at tick 20 gives 40.
        const std::uint32_t elapsed = (m.machine.ticks() + pc::ticks_per_day - start) % pc::ticks_per_day;
        // At about 18.2 ticks a second, 36 ticks are just under two seconds. The upper bound
        // leaves room for the run's other clock readings.
        EXPECT_GE(elapsed, 36u) << "from tick " << start;
        EXPECT_LT(elapsed, 45u) << "from tick " << start;
    }
}

// Screen pixel of a view point: the view origin is (319, 174).
struct PixelCase {
    const char* what;
    int view_x, view_y;
    int colour;
};

void expect_pixels(const pc::Video& v, std::initializer_list<PixelCase> cases, const std::string& when) {
    for (const PixelCase& k : cases) {
        EXPECT_EQ(v.pixel(319 + k.view_x, 174 + k.view_y), k.colour)
            << when << ": " << k.what << " at view (" << k.view_x << ", " << k.view_y << ")";
    }
}

// Counts the colours inside one character row's cells.
std::map<int, int> colours_in_cells(const pc::Video& v, int row, int col, int len) {
    // A colour that never occurs gets no entry, so callers test count before at, and size is the
    // number of different colours.
    std::map<int, int> n;
    for (int y = row * 14; y < row * 14 + 14; ++y)
        for (int x = col * 8; x < (col + len) * 8; ++x) ++n[v.pixel(x, y)];
    return n;
}

TEST(GraphicsBoard, SlabPegsHolesAndPointerWhereThePicturesPutThem) {
    Session s(from_title(""));
    s.run({});
    const pc::Video& v = s.machine.video;
    // Stops here in any other mode, as the coordinates below assume 640 by 350 pixels in 16
    // colours.
    ASSERT_EQ(v.mode(), 16);
    // Hole 1's picture is at (-56, -115), hole 19's at (-10, -10); a picture's
    // pixel (i, j) shows the point (i - 10, j - 10) around a hole's centre.
    expect_pixels(v,
                  {
                      {"screen", -300, -170, 1},       {"screen", 300, 170, 1},
                      {"screen right of the shadow", 230, 0, 1},
                      {"face", -150, -125, 3},         {"face", 150, 120, 3},
                      {"outline", -200, -130, 0},      {"outline", 0, 130, 0},
                      {"right side", 205, 0, 7},       {"bottom side", 0, 135, 8},
                      {"shadow right", 220, 0, 0},     {"shadow below", 0, 150, 0},
                      {"head of peg 1", -51, -110, 4}, {"body of peg 1", -44, -103, 6},
                      {"shadow of peg 1", -39, -98, 8},
                      {"head of peg 37", 41, 100, 4},
                      {"empty hole 19", 0, 0, 0},      {"beside hole 19", 9, 0, 3},
                      {"pointer's fill", -4, -13, 10}, {"pointer's tip", -4, -12, 0},
                      {"pointer's outline", -9, -17, 0},
                  },
                  "fresh board");
    const auto marker = colours_in_cells(v, 4, 56, 6);
    EXPECT_GT(marker.count(11) ? marker.at(11) : 0, 20) << "legends show light cyan";
    EXPECT_EQ(marker.size(), 2u) << "only the face and the legend";
    const auto name = colours_in_cells(v, 19, 18, 6);
    EXPECT_GT(name.count(6) ? name.at(6) : 0, 20) << "the board name shows brown";
    const auto number = colours_in_cells(v, 6, 58, 2);
    EXPECT_GT(number.count(11) ? number.at(11) : 0, 10) << "the pointer's hole number";
    const auto prompt = colours_in_cells(v, 24, 21, 38);
    EXPECT_GT(prompt.count(14) ? prompt.at(14) : 0, 100) << "the prompt shows yellow";
    EXPECT_EQ(prompt.size(), 2u);
}

TEST(GraphicsBoard, SelectingCoversTheHeadAndUnselectingBringsItBack) {
    Session s(from_title("<left><left><ret>"));
    s.run({});
    // Hole 17's picture is at (-102, -10): its head's centre is at (-97, -5).
    expect_pixels(s.machine.video, {{"head of selected 17", -97, -5, 10}, {"its body", -90, 2, 6}}, "selected");
    Session u(from_title("<left><left><ret><ret>"));
    u.run({});
    expect_pixels(u.machine.video, {{"head of 17", -97, -5, 4}}, "unselected");
    EXPECT_FALSE(u.g.view.selected);
}

TEST(GraphicsBoard, MovingThePointerErasesTheOldArrow) {
    Session s(from_title("<up>"));
    s.run({});
    const pc::Video& v = s.machine.video;
    // The old arrow above hole 19 is gone; the new one is above hole 12 at (-10, -45).
    for (int y = -21; y <= -12; ++y)
        for (int x = -9; x <= 1; ++x)
            ASSERT_EQ(v.pixel(319 + x, 174 + y), 3) << "old pointer left at view (" << x << ", " << y << ")";
    expect_pixels(v, {{"new pointer's fill", -4, -48, 10}}, "after up");
    // ptr_hole counts from zero, so hole 12 is 11.
    EXPECT_EQ(s.g.view.ptr_hole, 11);
}

}  // namespace
}  // namespace peg
