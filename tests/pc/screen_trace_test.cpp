// SPDX-License-Identifier: MIT
// The screen trace: what a headless machine showed between two looks at it, and how each text went.
#include "pc/screen_trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "pc/run.h"
#include "tests/support/case_folder.h"
#include "tests/support/own_folder.h"
#include "tests/support/scripted_machine.h"
#include "tests/support/shown_texts.h"

namespace pc {
namespace {

using End = Appearance::End;

// Puts scripted machines through screen writes, scrolls, mode sets and key reads, then checks what
// the trace recorded. Each trace is asked last, after the clock has been moved and the screen
// changed. The helper here starts the virtual clock at tick 100, so that expected times are fixed
// numbers. The fixture further down goes through the program's own run function instead, passing
// settings in environment variables and judging the exit status, the written listing and stderr.
support::ScriptedMachine traced(const std::string& keys = "") {
    return support::ScriptedMachine(support::Script(keys).traced().from_tick(100));
}

// "HELLO" written at row 3, column 10 in 0x1A, then what each case does to the screen.
TEST(ScreenTrace, EachTextEndsByWhatFirstTouchesIt) {
    struct Case {
        const char* what;
        std::function<void(Video&)> then;
        End end;
        std::uint8_t fill;
    };
    // HELLO fills columns 10 to 14, so a box whose left edge is 14 covers the O and one starting
    // at 15 misses it. Scrolling by 0 lines blanks the whole box, while 1 line counts as a scroll.
    // The four blanks from column 8 reach column 11 and cover only H and E, which is enough to end
    // the text.
    const Case cases[] = {
        {"nothing", [](Video&) {}, End::stays, 0},
        {"a box blanked over its last letter", [](Video& v) { v.scroll(true, 0, 0x17, 2, 14, 5, 20); }, End::blanked, 0x17},
        {"a box blanked beside it", [](Video& v) { v.scroll(true, 0, 0x17, 2, 15, 5, 20); }, End::stays, 0},
        {"a box blanked on the rows below", [](Video& v) { v.scroll(true, 0, 0x17, 4, 0, 5, 79); }, End::stays, 0},
        {"the window scrolled", [](Video& v) { v.scroll(true, 1, 0x11, 0, 0, 24, 79); }, End::scrolled, 0x11},
        {"blanks written over it", [](Video& v) { v.write_text(3, 8, "    ", 0x1E); }, End::blanked, 0x1E},
        {"a letter written over it", [](Video& v) { v.write_text(3, 12, "x", 0x1A); }, End::overwritten, 0x1A},
        {"a mode set", [](Video& v) { v.set_mode(3); }, End::mode_set, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = traced();
        m.machine.video.write_text(3, 10, "HELLO", 0x1A);
        m.machine.ticks();  // the virtual clock moves a tick a reading
        m.machine.ticks();
        c.then(m.machine.video);
        const auto shown = m.trace().appearances("HELLO");
        ASSERT_EQ(shown.size(), 1u);
        const Appearance& a = shown[0];
        EXPECT_EQ(a.row, 3);
        EXPECT_EQ(a.col, 10);
        EXPECT_EQ(a.colour, 0x1A);
        EXPECT_EQ(a.shown_tick, 100u);
        EXPECT_EQ(a.end, c.end) << name_of(a.end);
        // The 0 in the table's stays and mode_set rows is a filler, not an expected value.
        if (c.end != End::stays && c.end != End::mode_set) {
            EXPECT_EQ(a.end_fill, c.fill);
        }
        // Two readings take the clock from 100 to 102. A text that still stands is counted up to
        // the present tick, so those cases expect 2 as well.
        EXPECT_EQ(support::ticks_shown(a), 2u);
    }
}

TEST(ScreenTrace, CharactersInARowAreOneTextUntilSomethingElseComesBetween) {
    auto m = traced("ab");
    Video& v = m.machine.video;
    // One character at a time, as the BIOS service writes them.
    for (int i = 0; i < 4; ++i) {
        // Placed anew for each letter, columns 5 to 8, so that LING at column 9 directly continues
        // the text.
        v.set_cursor(1, 5 + i);
        v.write_char(static_cast<std::uint8_t>("DRIL"[i]), 0x07);
    }
    v.write_text(1, 9, "LING", 0x07);
    v.write_text(1, 13, "!", 0x0F);  // another colour
    m.machine.read_key();
    // Same colour as the "!" and the very next column, so only the key read in between keeps the
    // two apart.
    v.write_text(1, 14, "?", 0x0F);  // after a key
    const auto& events = m.trace().events();
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0].text, "DRILLING");
    EXPECT_EQ(events[1].text, "!");
    EXPECT_EQ(events[2].kind, TraceEvent::Kind::key);
    EXPECT_EQ(events[2].key, Key::character('a'));
    EXPECT_EQ(events[3].text, "?");
    // A part of a text is found inside it, and the key taken while it stood is counted.
    const auto part = m.trace().appearances("ILL");
    ASSERT_EQ(part.size(), 1u);
    // DRILLING starts at column 5 and ILL is two letters in: 5 + 2 = 7.
    EXPECT_EQ(part[0].col, 7);
    EXPECT_EQ(part[0].keys_while_shown, 1);
    EXPECT_EQ(m.trace().appearances("LINGO").size(), 0u);
}

TEST(ScreenTrace, AppearancesAreCountedAcrossMidnight) {
    // One tick before midnight, three readings carry the clock round to 2. A plain difference
    // would be negative; adding a day's ticks gives 3.
    support::ScriptedMachine m(support::Script("").traced().from_tick(ticks_per_day - 1));
    m.machine.video.write_text(0, 0, "late", 0x07);
    m.machine.ticks();
    m.machine.ticks();
    m.machine.ticks();
    m.machine.video.scroll(true, 0, 0x07, 0, 0, 0, 79);
    EXPECT_EQ(support::ticks_shown(m.trace().appearances("late").at(0)), 3u);
}

TEST(ScreenTrace, GraphicsTextKeepsItsExclusiveOrColour) {
    auto m = traced();
    // Must come before the text, since setting a mode ends whatever is shown.
    m.machine.video.set_mode(16);
    m.machine.video.write_text(2, 34, "Find a peg!", 0x80 | 11);
    m.machine.video.scroll(true, 0, 1, 2, 34, 2, 45);
    const Appearance a = m.trace().appearances("Find a peg!").at(0);
    EXPECT_EQ(a.colour, 0x8B);
    EXPECT_EQ(a.end, End::blanked);
    EXPECT_EQ(a.end_fill, 1);
}

TEST(ScreenTrace, NoTraceUnlessAskedForOrWithALiveFrontEnd) {
    support::ScriptedMachine plain(support::Script(""));
    EXPECT_EQ(plain.machine.trace(), nullptr);
    // The machine itself returns a null trace, but the test helper throws.
    EXPECT_THROW(plain.trace(), std::logic_error);
}

// PC_TRACE writes the listing at the end of a headless run, and a trace that cannot be
// written is reported as a failed dump is.
class TraceFile : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so settings left behind would reach later
    // tests.
    void TearDown() override {
        for (const char* v : {"PC_KEYS", "PC_TRACE", "PC_DISPLAY", "PC_TICKS"}) unsetenv(v);
    }
    int run(const std::function<void(Machine&)>& body) {
        setenv("PC_DISPLAY", "headless", 1);
        char name[] = "prog";
        char* argv[] = {name, nullptr};
        return pc::run(1, argv, "prog", [&](Machine& m, const std::vector<std::string>&) { body(m); });
    }
    support::OwnFolder folder_{support::case_folder("trace")};
};

TEST_F(TraceFile, ListsEveryEventOneALine) {
    // The temporary stream closes at the end of this statement, so the keys are on disk before the
    // run.
    std::ofstream("keys.txt") << "q";
    setenv("PC_KEYS", "keys.txt", 1);
    setenv("PC_TRACE", "run.trace", 1);
    setenv("PC_TICKS", "7", 1);
    const int status = run([](Machine& m) {
        // Four cells, columns 34 to 37; character 0x18 is listed as an up arrow in UTF-8.
        m.video.write_text(2, 34, "Hi \x18", 0x1A);
        m.read_code();
        m.video.scroll(true, 0, 0x1A, 2, 34, 2, 37);
        // Scrolling down is listed with a negative count, here -2.
        m.video.scroll(false, 2, 0x1F, 5, 70, 15, 79);
        m.video.set_mode(16);
    });
    EXPECT_EQ(status, 0);
    std::ifstream in("run.trace");
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(),
              "7 text 2,34 1a \"Hi \u2191\"\n"
              "7 key 71 00\n"
              "7 blank 2,34 2,37 1a\n"
              "7 scroll -2 5,70 15,79 1f\n"
              "7 mode 16\n");
}

TEST_F(TraceFile, AnUnwritableTraceEndsTheRunWithStatus2) {
    setenv("PC_TRACE", "no-such-dir/run.trace", 1);
    // Capturing must start before the run, or the message would be missed.
    testing::internal::CaptureStderr();
    // The body itself succeeds, so the 2 comes from writing the trace afterwards.
    EXPECT_EQ(run([](Machine& m) { m.video.write_text(0, 0, "x", 7); }), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write the screen trace no-such-dir/run.trace"),
              std::string::npos);
}

}  // namespace
}  // namespace pc
