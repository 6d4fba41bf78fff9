// SPDX-License-Identifier: MIT
// The console on a headless machine: placement, scrolling, input, lines, errors, end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "oil/console.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/render.h"
#include "tests/support/scripted_machine.h"

namespace oil {
namespace {

// A headless machine typing from a key script, and the console on it.
struct Headless : support::ScriptedMachine {
    explicit Headless(const std::string& keys = "", pc::AdapterKind adapter = pc::AdapterKind::vga,
                      int start_mode = -1)
        : ScriptedMachine(support::Script(keys, adapter).in_mode(start_mode)), console(machine) {}

    int lit_pixels() const {
        int n = 0;
        for (int y = 0; y < machine.video.height(); ++y)
            for (int x = 0; x < machine.video.width(); ++x) n += machine.video.pixel(x, y) != 0;
        return n;
    }

    Console console;
};

using support::padded;

int error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number;
    }
    return 0;
}

TEST(PrintText, FitTestAndWrapping) {
    struct Case {
        int col, length;
        int text_row, text_col;  // where the item's first character lands
        int end_row, end_col;    // the cursor afterwards
    };
    const Case cases[] = {
        {39, 42, 5, 39, 6, 1},   // 38 + 42 = 80 fits, cursor moves on at once
        {39, 43, 6, 1, 6, 44},   // one more: the whole item moves to the next row
        {1, 80, 5, 1, 6, 1},
        {1, 81, 6, 1, 7, 2},     // longer than a row: a break first, then wraps
        {80, 1, 5, 80, 6, 1},
        {80, 0, 5, 80, 5, 80},
    };
    for (const auto& c : cases) {
        Headless run;
        run.console.set_screen_mode(text_mode);
        run.console.locate(5, c.col);
        const std::string text(static_cast<std::size_t>(c.length), 'x');
        run.console.print_text(text + "");
        SCOPED_TRACE("col " + std::to_string(c.col) + " length " + std::to_string(c.length));
        EXPECT_EQ(run.console.cursor_row(), c.end_row);
        EXPECT_EQ(run.cursor_col(), c.end_col);
        if (c.length > 0) {
            EXPECT_EQ(run.row(c.text_row)[c.text_col - 1], 'x');
        }
        if (c.text_row == 6) {
            EXPECT_EQ(run.row(5), padded(""));
        }
    }
}

TEST(PrintText, NumbersAndFormattedItems) {
    Headless run;
    run.console.set_screen_mode(text_mode);
    run.console.locate(3, 73);
    run.console.print_number(5000000);  // nine characters, eight left: next row
    EXPECT_EQ(run.row(4), padded(" 5000000 "));
    run.console.print_number(-250);
    run.console.print_number(0);
    run.console.print_formatted("##", 7);
    run.console.print_formatted("##", 16);
    run.console.print_formatted("##", 0);
    run.console.print_formatted("##", 123);
    EXPECT_EQ(run.row(4), padded(" 5000000 -250  0  716 0%123"));
    EXPECT_EQ(error_of([&] { run.console.print_formatted("#.#", 1); }), bad_argument_error);
}

// The same text in all three modes: printed, wrapped, scrolled below row 1.
TEST(Screen, TextPlacedAndScrolledInEveryMode) {
    std::ifstream in(TEST_DATA_DIR "/console_screen.txt");
    ASSERT_TRUE(in) << "console_screen.txt";
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) expected.push_back(padded(line));
    ASSERT_EQ(expected.size(), 25u);

    const std::pair<ScreenMode, int> modes[] = {
        {text_mode, 2}, {mono_graphics_mode, 6}, {colour_graphics_mode, 16}};
    for (auto [mode, bios_mode] : modes) {
        Headless run;
        auto& c = run.console;
        c.set_screen_mode(mode);
        c.print_text("HEADLINE STAYS ON ROW 1");
        c.end_line();
        for (int i = 1; i <= 30; ++i) {
            c.print_text("LINE");
            c.print_number(i);
            c.end_line();
        }
        c.print_text(std::string(80, '='));  // a full row, then end_line: an empty row
        c.end_line();
        c.locate(24, 39);
        c.print_text(std::string(42, '*'));
        c.print_text("LAST");
        EXPECT_EQ(c.cursor_row(), 24);
        EXPECT_EQ(run.cursor_col(), 5);

        // The headless dump: the mode, then the 25 rows of characters.
        std::istringstream dump(pc::text_dump(run.machine.video));
        std::string line;
        std::getline(dump, line);
        EXPECT_EQ(line, "mode " + std::to_string(bios_mode));
        for (int r = 1; r <= 25; ++r) {
            std::getline(dump, line);
            EXPECT_EQ(line, expected[r - 1]) << "mode " << bios_mode << " row " << r;
        }
    }
}

TEST(Screen, ModesColoursAndCharacterCells) {
    Headless run;
    auto& c = run.console;
    c.set_screen_mode(text_mode);
    EXPECT_EQ(run.machine.video.mode(), 2);
    c.print_text("KEEP");
    c.set_screen_mode(text_mode);  // the current mode: nothing changes
    EXPECT_EQ(run.row(1), padded("KEEP"));
    EXPECT_EQ(run.cursor_col(), 5);
    EXPECT_EQ(run.machine.video.cell(0, 0).attr, 0x07);

    c.set_screen_mode(colour_graphics_mode);
    EXPECT_EQ(run.machine.video.mode(), 16);
    EXPECT_EQ(run.row(1), padded(""));
    c.print_text("W");  // the mode's own text colour
    EXPECT_EQ(run.machine.video.cell(0, 0).attr, 15);
    c.locate(1, 1);
    c.load_palette({0, 1, 2, 4, 18, 13, 8, 7, 15, -1, 15, 15, 15, 15, 15, 15});
    EXPECT_EQ(run.machine.video.palette_register(4), 18);
    EXPECT_EQ(run.machine.video.palette_register(9), 57);  // -1 kept the default
    // A character replaces its whole 8 x 14 cell: glyph in the text colour, rest 0.
    c.draw_line(0, 0, 7, 13, 3, solid_style);
    c.draw_line(0, 13, 7, 0, 3, solid_style);
    c.set_text_colour(5);
    c.print_text("A");
    int glyph = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) {
            const int p = run.machine.video.pixel(x, y);
            EXPECT_TRUE(p == 0 || p == 5) << x << "," << y;
            glyph += p == 5;
        }
    EXPECT_GT(glyph, 10);
    c.set_screen_mode(colour_graphics_mode);  // kept: palette and pixels stay
    EXPECT_EQ(run.machine.video.palette_register(4), 18);
    EXPECT_EQ(run.lit_pixels(), glyph);
    c.clear_screen();
    EXPECT_EQ(run.lit_pixels(), 0);
    EXPECT_EQ(c.cursor_row(), 1);

    c.set_screen_mode(mono_graphics_mode);
    EXPECT_EQ(run.machine.video.mode(), 6);
    c.print_text("W");
    EXPECT_EQ(run.machine.video.cell(0, 0).attr, 1);
    EXPECT_EQ(run.palette(), default_palette);
}

TEST(Screen, BadArguments) {
    Headless run;
    auto& c = run.console;
    c.set_screen_mode(mono_graphics_mode);
    EXPECT_EQ(error_of([&] { c.locate(25, 1); }), bad_argument_error);
    EXPECT_EQ(error_of([&] { c.locate(1, 81); }), bad_argument_error);
    EXPECT_EQ(error_of([&] { c.locate(0, 1); }), bad_argument_error);
    EXPECT_EQ(error_of([&] { c.set_text_colour(1); }), bad_argument_error);
    EXPECT_EQ(error_of([&] { c.set_window(1, 0, 1, 5); }), bad_argument_error);
    EXPECT_EQ(error_of([&] { c.set_window(0, 2, 1, 2); }), bad_argument_error);
    EXPECT_EQ(error_of([&] { c.load_palette({64}); }), bad_argument_error);
    EXPECT_EQ(error_of([&] { c.set_screen_mode(static_cast<ScreenMode>(7)); }), bad_argument_error);
    c.set_screen_mode(text_mode);
    EXPECT_EQ(error_of([&] { c.draw_line(0, 0, 1, 1, 1, solid_style); }), bad_argument_error);

    Headless cga("", pc::AdapterKind::cga);
    EXPECT_EQ(error_of([&] { cga.console.set_screen_mode(colour_graphics_mode); }), bad_argument_error);
    Headless mono("", pc::AdapterKind::mono);
    mono.console.set_screen_mode(text_mode);
    EXPECT_EQ(mono.machine.video.mode(), 7);
}

TEST(DrawLine, PixelsMaskAndClipping) {
    Headless run;
    auto& c = run.console;
    auto& video = run.machine.video;
    c.set_screen_mode(colour_graphics_mode);

    c.draw_line(10, 10, 10, 10, 4, solid_style);  // no window: pixel coordinates
    EXPECT_EQ(run.lit_pixels(), 1);
    EXPECT_EQ(video.pixel(10, 10), 4);
    c.clear_screen();
    c.draw_line(10, 10, 10, 10, 4, dotted_style);  // bit 15 of 1010... is set
    EXPECT_EQ(run.lit_pixels(), 1);
    c.clear_screen();

    // Dotted: every second pixel from the first end on, both ends included.
    c.draw_line(100, 20, 131, 20, 2, dotted_style);
    EXPECT_EQ(run.lit_pixels(), 16);
    for (int x = 100; x <= 131; ++x) EXPECT_EQ(video.pixel(x, 20), (x - 100) % 2 == 0 ? 2 : 0) << x;
    c.clear_screen();

    // Starting off the screen: the mask still counts the clipped pixels.
    c.draw_line(-5, 30, 20, 30, 1, 0x0F0F);
    for (int x = 0; x <= 20; ++x) EXPECT_EQ(video.pixel(x, 30), ((x + 5) % 8) >= 4 ? 1 : 0) << x;
    EXPECT_EQ(run.lit_pixels(), 11);
    c.clear_screen();
    c.draw_line(-1e9 - 5, 30, 20, 30, 1, 0x0F0F);  // the same from much further off
    for (int x = 0; x <= 20; ++x) EXPECT_EQ(video.pixel(x, 30), ((x + 5) % 8) >= 4 ? 1 : 0) << x;
    c.clear_screen();

    // A steep line far off the top: only its piece on the screen, no crash.
    c.draw_line(320, 100, 320, -1e12, 7, solid_style);
    EXPECT_EQ(run.lit_pixels(), 101);
    c.draw_line(-1e9, -1e9, -2e9, 5e8, 7, solid_style);
    EXPECT_EQ(run.lit_pixels(), 101);
    c.clear_screen();
    // Far ends keep the line's direction: steep stays steep.
    c.draw_line(100, 100, 100 + 1e8, 100 + 1e10, 7, solid_style);
    EXPECT_EQ(video.pixel(100, 100), 7);
    EXPECT_EQ(video.pixel(101, 199), 7);
    EXPECT_EQ(run.lit_pixels(), 250);
    c.clear_screen();

    // Colour numbers above 15 keep their low four bits.
    c.draw_line(1, 1, 1, 1, 18, solid_style);
    EXPECT_EQ(video.pixel(1, 1), 2);
}

TEST(DrawLine, WorldTransformation) {
    struct Case {
        double x, y;
        int col, row;
    };
    // The map screen's window on the EGA: x -1050 to 375, y -425 to 350.
    const Case ega[] = {
        {-1050, 350, 0, 0}, {375, -425, 639, 349}, {100, 180, 516, 77},
        {-358, -181, 310, 239}, {364, 0, 634, 158},
    };
    Headless run;
    auto& c = run.console;
    c.set_screen_mode(colour_graphics_mode);
    c.set_window(-1050, 350, 375, -425);
    for (const auto& p : ega) {
        c.clear_screen();
        c.draw_line(p.x, p.y, p.x, p.y, 1, solid_style);
        EXPECT_EQ(run.machine.video.pixel(p.col, p.row), 1) << p.x << "," << p.y;
        EXPECT_EQ(run.lit_pixels(), 1);
    }
    // Halves round to even: x / 2 pixels for 0 to 1278, so 1 -> 0, 3 -> 2, 5 -> 2.
    c.set_window(0, 0, 1278, 349);
    const Case ties[] = {{1, 349, 0, 0}, {3, 349, 2, 0}, {5, 349, 2, 0}, {7, 0, 4, 349}};
    for (const auto& p : ties) {
        c.clear_screen();
        c.draw_line(p.x, p.y, p.x, p.y, 1, solid_style);
        EXPECT_EQ(run.machine.video.pixel(p.col, p.row), 1) << p.x;
    }
    // The CGA screen has 200 rows.
    c.set_screen_mode(mono_graphics_mode);
    c.set_window(0, 0, 639, 199);
    c.draw_line(0, 0, 639, 199, 1, solid_style);
    EXPECT_EQ(run.machine.video.pixel(0, 199), 1);
    EXPECT_EQ(run.machine.video.pixel(639, 0), 1);
    EXPECT_EQ(run.lit_pixels(), 640);
}

TEST(InputLine, Replies) {
    struct Case {
        const char* keys;
        const char* result;
        const char* row;  // the row after the reply
    };
    const Case cases[] = {
        {"  yes, please<ret>", "yes", "LOCATION ?   yes, please"},
        {"<ret>", "", "LOCATION ?"},
        {" c<ret>", "c", "LOCATION ?  c"},
        {"C7 <ret>", "C7 ", "LOCATION ? C7"},
        {"abc<bs>d<ret>", "abd", "LOCATION ? abd"},
        {"abc<left><left>x<ret>", "ax", "LOCATION ? ax"},
        {"abc<esc>xy<ret>", "xy", "LOCATION ? xy"},
        {"<bs><esc><up><tab>\x01q<ret>", "q", "LOCATION ? q"},
        {",x<ret>", "", "LOCATION ? ,x"},
        {"\"a,b\"<ret>", "\"a", "LOCATION ? \"a,b\""},
    };
    for (const auto& k : cases) {
        Headless run(k.keys);
        run.console.set_screen_mode(text_mode);
        run.console.locate(20, 1);
        EXPECT_EQ(run.console.input_line("LOCATION "), k.result) << k.keys;
        EXPECT_EQ(run.row(20), padded(k.row)) << k.keys;
        EXPECT_EQ(run.console.cursor_row(), 21) << k.keys;
        EXPECT_EQ(run.cursor_col(), 1) << k.keys;
    }
}

TEST(InputLine, LongRepliesWrapAndStopAt255) {
    Headless run(std::string(300, 'z') + "<bs><ret>");
    auto& c = run.console;
    c.set_screen_mode(text_mode);
    c.locate(10, 1);
    EXPECT_EQ(c.input_line("Q"), std::string(254, 'z'));
    EXPECT_EQ(run.row(10), "Q? " + std::string(77, 'z'));
    EXPECT_EQ(run.row(13), padded(std::string(254 + 3 - 240, 'z')));
}

// On a fixed screen (the prospect screen) a reply takes no more characters than
// fit before row 24, wherever its question stands, and nothing scrolls.
TEST(InputLine, AFixedScreenKeepsRepliesAboveRow24) {
    struct Case {
        int row, col;  // where the question stands
        std::size_t taken;
        int cursor_row;  // after the reply's end_line
    };
    const Case cases[] = {
        {23, 1, 77, 24},   // "? " then columns 3 to 79: column 80 would move the cursor to row 24
        {22, 60, 98, 24},  // 19 on row 22, 79 on row 23
        {22, 1, 157, 24},
        {19, 1, 255, 23},  // the 255 characters end on row 22
        {24, 1, 0, 24},    // nothing fits: even the question is not shown
    };
    for (const auto& k : cases) {
        Headless run(std::string(300, 'y') + "<ret>");
        auto& c = run.console;
        c.set_screen_mode(text_mode);
        c.locate(1, 1);
        c.print_text("HEADLINE");
        c.locate(2, 1);
        c.print_text("MAP ROW");
        c.set_fixed_screen(true);
        c.locate(k.row, k.col);
        EXPECT_EQ(c.input_line(""), std::string(k.taken, 'y')) << "question at row " << k.row << ", column " << k.col;
        EXPECT_EQ(run.row(2), padded("MAP ROW")) << "question at row " << k.row << ": the screen scrolled";
        EXPECT_EQ(run.row(24), padded("")) << "question at row " << k.row;
        EXPECT_EQ(c.cursor_row(), k.cursor_row) << "question at row " << k.row;
        // Output goes on without scrolling either; what would land on row 24 is dropped.
        c.print_text(std::string(100, 'z'));
        c.end_line();
        EXPECT_EQ(run.row(2), padded("MAP ROW")) << "question at row " << k.row;
        EXPECT_EQ(run.row(24), padded("")) << "question at row " << k.row;
    }
    // A mode change ends it: the same reply scrolls the text screen as before.
    Headless run(std::string(300, 'y') + "<ret>");
    run.console.set_fixed_screen(true);
    run.console.set_screen_mode(mono_graphics_mode);
    run.console.locate(23, 1);
    EXPECT_EQ(run.console.input_line("").size(), 255u);
    run.console.locate(24, 1);
    run.console.print_text("Z");
    EXPECT_EQ(run.row(24)[0], 'Z') << "row 24 still kept free";
}

TEST(Keyboard, PollKey) {
    Headless run("<wait:1><right>x<ctrl-break>y");
    auto& c = run.console;
    EXPECT_EQ(c.poll_key(), "");
    EXPECT_EQ(c.poll_key(), std::string("\0M", 2));
    EXPECT_EQ(c.poll_key(), "x");
    // Ctrl-Break ends the program at the next key test, without a message.
    EXPECT_THROW(c.poll_key(), pc::ProgramEnd);
    EXPECT_EQ(run.row(1), padded(""));

    // While a reply is typed, Ctrl-Break ends the program before the next key.
    Headless typing("ab<ctrl-break>c<ret>", pc::AdapterKind::vga, 2);
    typing.console.set_screen_mode(text_mode);
    EXPECT_THROW(typing.console.input_line("NAME"), pc::ProgramEnd);
    EXPECT_EQ(typing.row(1), padded("NAME? ab"));
}

TEST(Clock, SecondsAndDelay) {
    Headless run;
    auto& c = run.console;
    const std::uint32_t before = run.machine.ticks();
    c.delay_seconds(5);  // 91 tick changes, after the first reading
    EXPECT_EQ(run.machine.ticks() - before, 93u);
    c.delay_seconds(0);
    EXPECT_EQ(run.machine.ticks() - before, 95u);

    support::ScriptedMachine m(support::Script("").from_tick(1000000));
    Console at(m.machine);
    EXPECT_EQ(at.clock_seconds(), static_cast<float>(1000000 * 0.0549254932197992));
}

TEST(Random, SeedFromTheClock) {
    Headless run;
    run.console.seed_random(1.0f);
    EXPECT_EQ(run.console.rnd(), 0.240234375);
}

TEST(ProgramEnd, RestoresTheStartModePaletteAndCursor) {
    auto end_status = [](Console& c) {
        try {
            c.end_program();
        } catch (const pc::ProgramEnd& end) {
            return end.status;
        }
        return -1;
    };
    Headless run;
    const pc::CursorShape shape = run.machine.video.cursor_shape();
    run.console.set_screen_mode(colour_graphics_mode);
    EXPECT_EQ(end_status(run.console), 0);
    EXPECT_EQ(run.machine.video.mode(), 3);
    EXPECT_EQ(run.machine.video.cursor_shape().start, shape.start);
    EXPECT_EQ(run.machine.video.cursor_shape().end, shape.end);

    // Started in the EGA mode itself: the mode stays, the palette goes back.
    Headless ega("", pc::AdapterKind::ega, 16);
    ega.console.load_palette({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    EXPECT_EQ(end_status(ega.console), 0);
    EXPECT_EQ(ega.machine.video.mode(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ega.machine.video.palette_register(i), default_palette[i]) << i;
}

TEST(ProgramEnd, RunTimeErrorReport) {
    // Started in mode 2, so the end keeps the screen and the report can be read.
    Headless run("", pc::AdapterKind::vga, 2);
    int status = -1;
    try {
        run_program(run.machine, [](Console& c) {
            c.set_screen_mode(text_mode);
            c.print_text("BEFORE");
            c.locate(25, 1);
        });
    } catch (const pc::ProgramEnd& end) {
        status = end.status;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.row(1), padded("BEFORE"));
    EXPECT_EQ(run.row(2), padded("Error 5  at pgm-ctr: 1"));
    EXPECT_EQ(run.machine.dos.pending_stdout(), "Error 5  at pgm-ctr: 1 \n");

    Headless overflow("", pc::AdapterKind::vga, 2);
    EXPECT_THROW(run_program(overflow.machine, [](Console&) { to_int(40000); }), pc::ProgramEnd);
    EXPECT_EQ(overflow.row(1), padded("Error 6  at pgm-ctr: 0"));

    // On the fixed prospect screen, with the cursor already on row 24, the report
    // still shows: it scrolls, as the last thing the program writes.
    Headless fixed("", pc::AdapterKind::vga, 2);
    EXPECT_THROW(run_program(fixed.machine,
                             [](Console& c) {
                                 c.set_screen_mode(text_mode);
                                 c.set_fixed_screen(true);
                                 c.locate(24, 1);
                                 c.print_text("LAST");
                                 c.end_line();
                                 to_int(40000);
                             }),
                 pc::ProgramEnd);
    EXPECT_EQ(fixed.row(23), padded("Error 6  at pgm-ctr: 0"));
}

}  // namespace
}  // namespace oil
