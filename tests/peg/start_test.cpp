// SPDX-License-Identifier: MIT
// tarnok's start-up: the command line, the choice of display, and every way out.
#include <gtest/gtest.h>

#include "tarnok_runs.h"

namespace peg {
namespace {

using pc::AdapterKind;
using testing::from_title;
using testing::Session;

// Compared with the whole of standard output, so even a newline after the message would fail the
// test.
const char* const unsupported = "Sorry your monitor/adapter type isn't supported by Tarnok";

TEST(StartUp, AdapterAndCommandLineChooseTheDisplay) {
    struct Case {
        AdapterKind adapter;
        std::vector<std::string> args;
        int mode;  // the play mode, or -1 for the unsupported display
        ScreenKind kind;
    };
    constexpr ScreenKind E = ScreenKind::graphics, C = ScreenKind::text;
    // The switch is a slash or dash and then c in either case, and what follows the letter is
    // ignored. A bare "c" does not count, nor does a switch in second place: {"/e", "/C"} still
    // gives mode 16. On the mono adapter "/C" makes no difference.
    const Case cases[] = {
        {AdapterKind::vga, {}, 16, E},          {AdapterKind::vga, {"/C"}, 3, C},
        {AdapterKind::vga, {"-c"}, 3, C},       {AdapterKind::vga, {"/Cxyz"}, 3, C},
        {AdapterKind::vga, {"/c"}, 3, C},       {AdapterKind::vga, {"c"}, 16, E},
        {AdapterKind::vga, {"C"}, 16, E},       {AdapterKind::vga, {""}, 16, E},
        {AdapterKind::vga, {"/x"}, 16, E},      {AdapterKind::vga, {"/e", "/C"}, 16, E},
        {AdapterKind::ega, {}, 16, E},          {AdapterKind::ega, {"-C"}, 3, C},
        {AdapterKind::cga, {}, 3, C},           {AdapterKind::cga, {"/C"}, 3, C},
        {AdapterKind::mono, {}, -1, ScreenKind::undecided},           {AdapterKind::mono, {"/C"}, -1, ScreenKind::undecided},
    };
    for (const Case& k : cases) {
        std::string shown = "adapter " + std::to_string(static_cast<int>(k.adapter)) + " args";
        for (const auto& a : k.args) shown += " [" + a + "]";
        // A new machine for each case, so no mode or output carries over from the one before.
        Session s(from_title(""), k.adapter);
        const int status = s.run(k.args);
        if (k.mode < 0) {
            EXPECT_EQ(status, 0) << shown;
            EXPECT_EQ(s.machine.dos.pending_stdout(), unsupported) << shown;
            EXPECT_EQ(s.machine.video.mode(), 7) << shown << ": the mode is left alone";
            continue;
        }
        // The empty script runs out at the first key the game asks for.
        EXPECT_EQ(status, 3) << shown;
        EXPECT_EQ(s.machine.video.mode(), k.mode) << shown;
        // The game keeps its own record of the mode, which must agree with what the machine is
        // really in.
        EXPECT_EQ(s.g.view.screen_config.mode, k.mode) << shown;
        EXPECT_EQ(s.g.view.screen_kind, k.kind) << shown;
        EXPECT_EQ(s.machine.dos.pending_stdout(), "") << shown;
    }
}

TEST(StartUp, PlayBeginsOnTheStandardBoardWithThePointerInTheCentre) {
    Session s(from_title(""));
    s.run({"/C"});
    // The arrays count from 0 and holes from 1, so index 18 is hole 19, the centre: row 4 starts
    // at hole 16 in column 1, which puts hole 19 in column 4.
    for (int i = 0; i < hole_count; ++i) {
        EXPECT_EQ(s.g.board.cur_board[i], i == 18 ? 0 : 1) << "hole " << i + 1;
        EXPECT_EQ(s.g.board.end_board[i], i == 18 ? 1 : 0) << "hole " << i + 1;
    }
    EXPECT_EQ(s.g.board.move_count, 0);
    EXPECT_EQ(s.g.view.ptr_row, 4);
    EXPECT_EQ(s.g.view.ptr_col, 4);
    EXPECT_EQ(s.g.view.ptr_hole, 18);
    EXPECT_FALSE(s.g.view.selected);
}

TEST(Exit, EscAndCtrlBreakRestoreTheStartModeWithStatusZero) {
    struct Case {
        const char* keys;
        std::vector<std::string> args;
    };
    // Status 0 tells a real exit from a script that merely ran out, which gives 3.
    const Case cases[] = {
        {"<esc>", {}},
        {"<esc>", {"/C"}},
        {"<right><ret><esc>", {}},
        {"<ctrl-break>x", {}},
        {"<ctrl-break>x", {"/C"}},
        {"<left><ctrl-break><left>", {}},
    };
    for (const Case& k : cases) {
        Session s(from_title(k.keys));
        EXPECT_EQ(s.run(k.args), 0) << k.keys;
        EXPECT_EQ(s.machine.video.mode(), 3) << k.keys;
        const testing::TextDump screen = s.screen();
        // text() turns characters beyond ASCII into '?', so a leftover line-drawing character
        // fails here too.
        for (int r = 0; r < 25; ++r) EXPECT_EQ(screen.text(r, 0, 80), std::string(80, ' ')) << k.keys << " row " << r;
    }
}

TEST(Exit, CtrlBreakEndsLookBackAndWaitsForAKey) {
    // Twelve jumps of a game, then look-back; and the wait after a lost game.
    const auto game = testing::first_jump_game(testing::standard_pegs());
    // Look-back needs twelve jumps, and jumps() stops quietly at the end of a shorter game.
    ASSERT_GE(game.size(), 12u);
    testing::KeyWriter w;
    w.jumps(game, 12).press("<pgup><up><ctrl-break><up>");
    Session s(from_title(w.keys));
    EXPECT_EQ(s.run({"/C"}), 0);
    EXPECT_EQ(s.machine.video.mode(), 3);

    // play() skips the title, so the script has no leading space. From hole 19 the pointer goes to
    // 17, and that peg jumps 18 into 19. The one peg left is not in hole 1, so the game is lost
    // and Ctrl-Break arrives at the wait for a key.
    Session lost("<left><left><ret><right><right><ret><ctrl-break>x");
    EXPECT_EQ(lost.play({}, [](Tarnok& g) { testing::set_board(g, {17, 18}, {1}); }), 0);
}

}  // namespace
}  // namespace peg
