// SPDX-License-Identifier: MIT
// tarnok's game loop: jumps and their log lines, refused moves, the endgame
// display, winning and losing, look-back, and keys that mean nothing.
#include <gtest/gtest.h>

#include <random>

#include "tarnok_runs.h"

namespace peg {
namespace {

using testing::first_jump_game;
using testing::Jump;
using testing::KeyWriter;
using testing::read_text_dump;
using testing::from_title;
using testing::Session;
using testing::set_board;
using testing::TextDump;

// A log line as it shows in columns 70 to 79.
std::string log_line(Jump j) {
    // Pads a one-digit hole number to two characters, so the dash stays in column 74 and the
    // target in columns 77 and 78.
    auto two = [](int n) { return n < 10 ? " " + std::to_string(n) : std::to_string(n); };
    // Two digits, a five-character gap, two digits and a trailing blank make ten characters for
    // holes 1 to 37, which fills columns 70 to 79 exactly.
    return two(j.from) + "  -  " + two(j.to) + " ";
}

// Compares the eleven log rows, 5 to 15, with eleven consecutive jumps, text and colour both.
// Entries count from 0, so first_entry 1 puts the second jump on row 5 and the twelfth on row 15;
// game must hold at least first_entry + 11 jumps, as nothing here checks the index.
void expect_log(const TextDump& d, const std::vector<Jump>& game, int first_entry, int attr, const std::string& what) {
    for (int row = 5; row <= 15; ++row) {
        const int entry = first_entry + row - 5;
        EXPECT_EQ(d.text(row, 70, 10), log_line(game[entry])) << what << ": row " << row << " should show entry " << entry;
        for (int col = 70; col <= 79; ++col)
            EXPECT_EQ(d.attr(row, col), attr) << what << ": row " << row << ", column " << col;
    }
}

// Reads back as many characters as text has from where the centred text should start, so a caller
// compares the result with the same text. Integer division puts an odd length one column nearer
// the left: 29 characters start at column 25, as 30 do.
std::string centred(const TextDump& d, int row, const std::string& text) {
    return d.text(row, (80 - static_cast<int>(text.size())) / 2, static_cast<int>(text.size()));
}

// 38 characters, so centred it covers columns 21 to 58 of row 24.
const std::string short_prompt_text = "(ESC) to quit (M)enu (D)isplay endgame";
// 57 characters, columns 11 to 67. It reaches past both ends of the shorter prompts, which is why
// the look-back tests also check the cells beside their own prompt.
const std::string long_prompt_text = "(ESC) to quit (M)enu (D)isplay endgame (PGUP) to lookback";

// The keys imply a pointer that starts on hole 19: two steps left reach 17, two steps right return
// to 19. cur_board is indexed from 0 while move_list stores hole numbers from 1, so hole 17 is
// cur_board[16] but from is 17.
TEST(Jump, SeventeenToNineteenEmptiesTheHolesAndLogsTheLine) {
    for (const char* arg : {"/C", ""}) {
        const std::string what = std::string("args [") + arg + "]";
        Session s(from_title("<left><left><ret><right><right><ret>"));
        s.run({arg});
        const Tarnok& g = s.g;
        EXPECT_EQ(g.board.cur_board[16], 0) << what;
        EXPECT_EQ(g.board.cur_board[17], 0) << what;
        EXPECT_EQ(g.board.cur_board[18], 1) << what;
        ASSERT_EQ(g.board.move_count, 1) << what;
        EXPECT_EQ(g.board.move_list[0].from, 17);
        EXPECT_EQ(g.board.move_list[0].to, 19);
        EXPECT_FALSE(g.view.selected) << what << ": the selection is cleared";
        const TextDump d = s.screen();
        EXPECT_EQ(d.text(4, 70, 9), "From - To") << what;
        EXPECT_EQ(d.text(15, 70, 2), "17") << what;
        EXPECT_EQ(d.at(15, 74), U'-') << what;
        EXPECT_EQ(d.text(15, 77, 2), "19") << what;
        EXPECT_EQ(d.text(15, 70, 10), "17  -  19 ") << what;
        if (g.graphics()) {
            // Log text is 14 drawn over the blue screen, seen white.
            int white = 0;
            // A character cell is 8 pixels wide and 14 high, so log row 15 covers y 210 to 223 and
            // x 560 to 639.
            for (int y = 15 * 14; y < 16 * 14; ++y)
                for (int x = 70 * 8; x < 80 * 8; ++x) white += s.machine.video.pixel(x, y) == 15;
            // A lower bound is enough to show that text was drawn; the exact count would depend on
            // the font.
            EXPECT_GT(white, 30) << what;
            // Holes 17 and 18 show black discs, 19 a red head.
            EXPECT_EQ(s.machine.video.pixel(319 - 92, 174), 0);
            // Hole centres in this row lie 46 pixels apart at y 174: x is 227 for hole 17, 273 for
            // hole 18 and 319 for hole 19.
            EXPECT_EQ(s.machine.video.pixel(319 - 46, 174), 0);
            EXPECT_EQ(s.machine.video.pixel(319 - 5, 174 - 5), 4);
        } else {
            // 0x1F is bright white on blue. Checking both the first and the last column shows that
            // the trailing blank is coloured too.
            EXPECT_EQ(d.attr(15, 70), 0x1F);
            EXPECT_EQ(d.attr(15, 79), 0x1F);
            EXPECT_EQ(d.attr(4, 70), 0x1F);
            // In text mode a dot is an empty hole and an exclamation mark a peg; holes 17, 18 and
            // 19 stand seven columns apart.
            EXPECT_EQ(d.at(11, 27), U'.');
            EXPECT_EQ(d.at(11, 34), U'.');
            EXPECT_EQ(d.at(11, 41), U'!');
            EXPECT_EQ(d.attr(11, 41), 0x30);
        }
    }
}

// The route from hole 19 is two up to 6 and two left to 4, then two right back to 6. The expected
// line has three blanks after the dash, two from the gap and one from padding the 6.
TEST(Jump, OneDigitHolesStandRightAligned) {
    // 4 to 6 needs 5 full and 6 empty.
    Session s("<up><up><left><left><ret><right><right><ret>");
    // The first list holds the pegs on the board and the second the target position. Hole 1 as
    // target keeps this jump from winning.
    s.play({"/C"}, [](Tarnok& g) { set_board(g, {4, 5, 19}, {1}); });
    const TextDump d = s.screen();
    EXPECT_EQ(d.text(15, 70, 10), " 4  -   6 ");
    EXPECT_EQ(s.g.board.move_count, 1);
}

// Each case plays a fresh session up to one refusal and then checks that no jump was logged and no
// peg was lost. By then the message is gone, so the test looks for the coloured box it left
// behind.
TEST(Jump, RefusedMovesFlashAndChangeNothing) {
    struct Case {
        const char* what;
        const char* keys;
        const char* message;
        // After an illegal jump the chosen peg stays selected; RETURN on an empty hole with
        // nothing selected leaves nothing selected.
        bool selected_after;
    };
    // The diagonal case goes from hole 5 to hole 19, which is empty, so the target being full
    // cannot be the reason for that refusal.
    const Case cases[] = {
        {"onto a peg", "<left><left><ret><right><ret>", "Illegal jump!", true},
        {"one hole away", "<up><up><ret><down><ret>", "Illegal jump!", true},
        {"diagonal", "<up><up><left><ret><down><down><right><ret>", "Illegal jump!", true},
        {"over an empty hole", "<left><ret><left><left><ret><right><right><right><ret>", "Illegal jump!", true},
        {"nothing selected on an empty hole", "<ret>", "Find a peg!", false},
    };
    for (const Case& k : cases) {
        Session s(k.keys);
        s.play({"/C"}, [&](Tarnok& g) {
            if (std::string(k.what) == "over an empty hole") g.board.cur_board[17] = 0;  // hole 18
        });
        const Tarnok& g = s.g;
        EXPECT_EQ(g.board.move_count, 0) << k.what;
        EXPECT_EQ(g.view.selected.has_value(), k.selected_after) << k.what;
        // The case that empties hole 18 beforehand starts with 35 pegs, the others with the
        // standard 36.
        EXPECT_EQ(peg_count(g.board.cur_board), std::string(k.what) == "over an empty hole" ? 35 : 36) << k.what;
        // The message stood centred on row 2 for 36 ticks; its box is blanked
        // again in the message colour.
        const TextDump d = s.screen();
        // The message text serves only for its length, which fixes the columns of the box.
        const int len = static_cast<int>(std::string(k.message).size());
        const int col = (80 - len) / 2;
        EXPECT_EQ(d.text(2, col, len), std::string(len, ' ')) << k.what;
        EXPECT_EQ(d.attr(2, col), 0x1A) << k.what;
        // The coloured box is one cell wider than the message. "Illegal jump!" has 13 characters
        // and starts at column 33, so columns 33 to 46 have 0x1A while 32 and 47 keep 0x11.
        EXPECT_EQ(d.attr(2, col + len), 0x1A) << k.what;
        EXPECT_EQ(d.attr(2, col - 1), 0x11) << k.what;
        EXPECT_EQ(d.attr(2, col + len + 1), 0x11) << k.what;
        EXPECT_GE(s.machine.ticks(), 36u) << k.what;
    }
}

// After the refusal on hole 18 the script moves on to 19 without choosing 17 again, so the jump
// can only come from a selection that survived.
TEST(Jump, ASelectedPegStaysSelectedAfterARefusalAndCanStillJump) {
    Session s(from_title("<left><left><ret><right><ret><right><ret>"));
    s.run({"/C"});
    EXPECT_EQ(s.g.board.move_count, 1);
    EXPECT_EQ(s.g.board.move_list[0].from, 17);
    EXPECT_EQ(s.g.board.move_list[0].to, 19);
}

TEST(Endgame, DShowsTheTargetThenTheBoardComesBack) {
    // A peg selected before D is drawn plain afterwards, yet stays selected.
    Session s(from_title("<left><left><ret>D<dump>x<dump>"), pc::AdapterKind::vga, "endgame");
    s.run({"/C"});
    // Each dump key writes a numbered file under the session's prefix, counting from 1 in key
    // order. This one was taken while the target was on show, the next after x had closed it.
    const TextDump shown = read_text_dump("endgame-1.txt");
    for (int h = 1; h <= 37; ++h) {
        // std::get needs the text alternative of the position, so this lookup depends on the
        // session having run in text mode. Positions are indexed from 0, holes from 1.
        const TextPos p = std::get<TextPos>(pic_pos(s.g)[h - 1]);
        // The target has a single peg in hole 19, the exact reverse of the starting board, so a
        // display that failed to switch would differ in every hole.
        EXPECT_EQ(shown.at(p.row, p.col), h == 19 ? U'!' : U'.') << "endgame hole " << h;
        EXPECT_EQ(shown.attr(p.row, p.col), 0x30) << "endgame hole " << h;
    }
    EXPECT_EQ(centred(shown, 2, "Press any key to resume game."), "Press any key to resume game.");
    const TextDump back = read_text_dump("endgame-2.txt");
    for (int h = 1; h <= 37; ++h) {
        const TextPos p = std::get<TextPos>(pic_pos(s.g)[h - 1]);
        EXPECT_EQ(back.at(p.row, p.col), h == 19 ? U'.' : U'!') << "board hole " << h;
        EXPECT_EQ(back.attr(p.row, p.col), 0x30) << "board hole " << h;
    }
    // The resume prompt stood in columns 25 to 53; this wider stretch shows that it was erased.
    EXPECT_EQ(back.text(2, 20, 40), std::string(40, ' '));
    EXPECT_TRUE(s.g.view.selected) << "still selected";

    // The board no longer shows the selection, so this session and the next prove it by behaviour:
    // RETURN on the same peg, then RETURN on a legal target.
    Session u(from_title("<left><left><ret>Dx<ret>"));
    u.run({"/C"});
    EXPECT_FALSE(u.g.view.selected) << "RETURN on it unselects it";

    Session j(from_title("<left><left><ret>Dx<right><right><ret>"));
    j.run({"/C"});
    ASSERT_EQ(j.g.board.move_count, 1) << "RETURN elsewhere makes the jump of the peg still selected";
    EXPECT_EQ(j.g.board.move_list[0].from, 17);
    EXPECT_EQ(j.g.board.move_list[0].to, 19);
}

// The jump leaves one peg in hole 19, which matches the target but also has no jump left.
// Congratulations in the first dump therefore show that the win is tested ahead of the loss. The x
// answers the prompt and r leaves the menu.
TEST(Outcome, WinCongratulatesThenTheLoopGoesOnAfterTheMenu) {
    Session s("<left><left><ret><right><right><ret><dump>xr<dump>", pc::AdapterKind::vga, "win");
    s.play({"/C"}, [](Tarnok& g) { set_board(g, {17, 18}, {19}); });
    const TextDump won = read_text_dump("win-1.txt");
    EXPECT_EQ(centred(won, 1, "Congratulations! You have won!"), "Congratulations! You have won!");
    EXPECT_EQ(centred(won, 2, "Press any key..."), "Press any key...");
    EXPECT_EQ(won.attr(1, 25), 0x1E);
    // After the menu the log is redrawn and the board, one peg with no jump left,
    // is lost.
    const TextDump after = read_text_dump("win-2.txt");
    EXPECT_EQ(centred(after, 1, "Ooops! Looks like you lost this one..."), "Ooops! Looks like you lost this one...");
    EXPECT_EQ(centred(after, 2, "Press any key"), "Press any key");
    EXPECT_EQ(after.text(4, 70, 9), "From - To");
    EXPECT_EQ(after.text(15, 70, 10), "17  -  19 ");
    // ptr_hole counts from 0, so 18 is hole 19.
    EXPECT_EQ(s.g.view.ptr_hole, 18) << "the pointer goes to the last jump's target";
}

// The same jump as in the winning test, but the target is hole 1. The single peg left in 19 does
// not match it and cannot move, so the game is lost.
TEST(Outcome, LossWhenNoJumpIsLeftAndNotWinningInTheWrongHole) {
    Session s("<left><left><ret><right><right><ret><dump>", pc::AdapterKind::vga, "loss");
    s.play({}, [](Tarnok& g) { set_board(g, {17, 18}, {1}); });
    const TextDump d = read_text_dump("loss-1.txt");
    // Mode 16 is the 640 by 350 graphics mode with 16 colours, 14 pixel rows to each of 25 text
    // rows.
    EXPECT_EQ(d.mode, 16);
    EXPECT_EQ(centred(d, 1, "Ooops! Looks like you lost this one..."), "Ooops! Looks like you lost this one...");
    EXPECT_EQ(centred(d, 2, "Press any key"), "Press any key");
    EXPECT_EQ(d.text(1, 20, 40).find("Congratulations"), std::string::npos);
    // Text row 1 covers y 14 to 27, and the 38 characters of the loss message fill columns 21 to
    // 58. Colours 14 and 15 differ only in the bit that blue, 1, occupies, so 15 combined with it
    // by exclusive-or gives 14.
    int yellow = 0;
    for (int y = 14; y < 28; ++y)
        for (int x = 21 * 8; x < 59 * 8; ++x) yellow += s.machine.video.pixel(x, y) == 14;
    EXPECT_GT(yellow, 100) << "prompts are 15 over blue, seen yellow";
}

// Pegs in holes 1 and 37 are too far apart to jump. The loss appears after a key without meaning
// and after a trip through the menu, though no jump was made.
TEST(Outcome, AnyOtherKeyRunsTheNoJumpTest) {
    Session s("x<dump>", pc::AdapterKind::vga, "nojump");
    s.play({"/C"}, [](Tarnok& g) { set_board(g, {1, 37}, {19}); });
    const TextDump d = read_text_dump("nojump-1.txt");
    EXPECT_EQ(centred(d, 1, "Ooops! Looks like you lost this one..."), "Ooops! Looks like you lost this one...");
    Session m("mr<dump>", pc::AdapterKind::vga, "menu");
    m.play({"/C"}, [](Tarnok& g) { set_board(g, {1, 37}, {19}); });
    EXPECT_EQ(centred(read_text_dump("menu-1.txt"), 1, "Ooops! Looks like you lost this one..."),
              "Ooops! Looks like you lost this one...");
    // No key comes before this dump, so it shows the screen as the loop first waits. Row 1 must be
    // blank even though pegs and target are equal.
    Session none("<dump>", pc::AdapterKind::vga, "start");
    none.play({"/C"}, [](Tarnok& g) { set_board(g, {19}, {19}); });
    EXPECT_EQ(read_text_dump("start-1.txt").text(1, 0, 80), std::string(80, ' '))
        << "a board that already matches is not announced";
}

// The menu step treats the selection differently once the log has an entry, so one session opens
// the menu before any jump and the other after 17 to 19.
TEST(MenuStep, KeepsASelectionBeforeAnyJumpAndPutsThePointerOnTheLastTarget) {
    Session before(from_title("<left><left><ret>mr"));
    before.run({"/C"});
    // The cell counts rows and columns from 1: row 4, column 2 is hole 17.
    EXPECT_EQ(before.g.view.selected, (Cell{4, 2})) << "no jump yet: the selection stays";

    // After the jump the pointer goes from 19 to hole 5 and selects the peg there. Both the
    // selection and that pointer position must be gone after the menu.
    Session after(from_title("<left><left><ret><right><right><ret><up><up><left><ret>mr<dump>"), pc::AdapterKind::vga, "menustep");
    after.run({"/C"});
    EXPECT_FALSE(after.g.view.selected) << "after a jump the menu step clears the selection";
    EXPECT_EQ(after.g.view.ptr_hole, 18) << "the pointer goes to the last jump's target";
    const TextDump d = read_text_dump("menustep-1.txt");
    EXPECT_EQ(centred(d, 24, short_prompt_text), short_prompt_text);
    EXPECT_EQ(d.text(4, 70, 9), "From - To");
    EXPECT_EQ(d.text(15, 70, 10), "17  -  19 ");
}

TEST(MenuStep, ANewBoardFromTheMenuDropsTheSelection) {
    // 25 selected on the standard board, then The Cross, where 25 is empty and 26
    // stands between it and the empty 27: RETURN on 27 must not jump from 25.
    for (const char* before : {"", "<left><left><ret><right><right><ret>"}) {
        // Both prefixes leave the pointer on hole 19, so down and left reach 25 either way. After
        // the menu, down and right lead to 27 from the centre again.
        Session s(from_title(std::string(before) + "<down><left><ret>mutp<down><right><ret>"));
        s.run({"/C"});
        EXPECT_FALSE(s.g.view.selected) << "jumps before: [" << before << "]";
        // Zero also holds when a jump was made on the old board, so a new board starts with an
        // empty log.
        EXPECT_EQ(s.g.board.move_count, 0) << "jumps before: [" << before << "]";
        EXPECT_EQ(peg_count(s.g.board.cur_board), 9) << "jumps before: [" << before << "]";
        EXPECT_EQ(s.g.board.cur_board[26 - 1], 1) << "jumps before: [" << before << "]";
    }
}

// The log has room for eleven lines, so the twelfth jump is the first to push one out of sight.
// The test takes the counts on either side of that limit.
TEST(MenuStep, ShowsTheLongPromptOnlyFromTwelveJumps) {
    const auto game = first_jump_game(testing::standard_pegs());
    ASSERT_GE(game.size(), 12u);
    for (std::size_t n : {11u, 12u}) {
        KeyWriter w;
        w.jumps(game, n).press("mr<dump>");
        // A prefix for each count keeps the two sessions from writing the same dump file.
        const std::string prefix = "menu" + std::to_string(n);
        Session s(from_title(w.keys), pc::AdapterKind::vga, prefix);
        s.run({"/C"});
        const std::string& want = n < 12 ? short_prompt_text : long_prompt_text;
        const TextDump d = read_text_dump(prefix + "-1.txt");
        EXPECT_EQ(centred(d, 24, want), want) << n << " jumps";
        EXPECT_EQ(d.text(15, 70, 10), log_line(game[n - 1])) << n << " jumps";
    }
}

// Shares one legal game, worked out anew for each test, from which the tests play the first eleven
// or twelve jumps.
class LookBack : public ::testing::Test {
protected:
    void SetUp() override {
        game = first_jump_game(testing::standard_pegs());
        // A thirteenth jump must exist so that the game is not over after twelve; otherwise the
        // loss prompt would take the keys meant for look-back. A failed assertion here also keeps
        // the test body from running and indexing a short game.
        ASSERT_GE(game.size(), 13u);
    }
    std::vector<Jump> game;
};

// Twelve jumps are one more than the log shows, so there are just two scroll positions: entries 0
// to 10 and entries 1 to 11. The script presses each arrow twice to test both ends.
TEST_F(LookBack, AtExactlyTwelveJumpsScrollsThroughTheWholeGame) {
    KeyWriter w;
    w.jumps(game, 12).press("<dump><pgup><dump><up><dump><up><dump><down><dump><down><ret><space>x<left><right><dump>");
    w.press("<esc><dump>");
    Session s(from_title(w.keys), pc::AdapterKind::vga, "look");
    s.run({"/C"});
    ASSERT_EQ(s.g.board.move_count, 12);

    const TextDump before = read_text_dump("look-1.txt");
    EXPECT_EQ(centred(before, 24, long_prompt_text), long_prompt_text) << "after the 12th jump";
    expect_log(before, game, 1, 0x1F, "twelve jumps");

    const TextDump open = read_text_dump("look-2.txt");
    // Look-back opens at the newest end, with the same lines as before, and only the colour
    // changes from white 0x1F to yellow 0x1E.
    expect_log(open, game, 1, 0x1E, "look-back");
    // The bytes 0x18 and 0x19 are the up and down arrows of the PC character set. The dump gives
    // them as Unicode, so they are checked one by one between the plain stretches.
    const std::string prompt = "(ESC) to resume game (\x18/\x19) to scroll";
    // The prompt has 36 characters and starts at column 22, which puts the arrows in columns 44
    // and 46.
    const int col = (80 - static_cast<int>(prompt.size())) / 2;
    EXPECT_EQ(open.text(24, col, 22), "(ESC) to resume game (");
    EXPECT_EQ(open.at(24, col + 22), U'\u2191');
    EXPECT_EQ(open.at(24, col + 24), U'\u2193');
    EXPECT_EQ(open.text(24, col + 25, 11), ") to scroll");
    EXPECT_EQ(open.text(24, 0, col), std::string(col, ' '));
    // The long prompt reached column 67, so leftovers would show here, to the right of the new
    // prompt's end at column 57.
    EXPECT_EQ(open.text(24, 60, 20), std::string(20, ' ')) << "the long prompt is gone";
    EXPECT_EQ(open.attr(24, 0), 0x1E);

    expect_log(read_text_dump("look-3.txt"), game, 0, 0x1E, "one up");
    expect_log(read_text_dump("look-4.txt"), game, 0, 0x1E, "a second up goes no further");
    expect_log(read_text_dump("look-5.txt"), game, 1, 0x1E, "one down");
    expect_log(read_text_dump("look-6.txt"), game, 1, 0x1E, "a second down and other keys do nothing");

    const TextDump closed = read_text_dump("look-7.txt");
    expect_log(closed, game, 1, 0x1F, "after ESC");
    EXPECT_EQ(centred(closed, 24, long_prompt_text), long_prompt_text);
    // The pointer index counts from 0 and the jump's target from 1, hence the added one.
    EXPECT_EQ(s.g.view.ptr_hole + 1, game[11].to) << "the pointer did not move";
    EXPECT_EQ(s.g.board.move_count, 12);
}

// Covers the same opening and closing as the text-mode test, but by counting coloured pixels in
// the saved pictures, since the colours are what the player sees.
TEST_F(LookBack, InGraphicsTheLogShowsYellowThenWhiteAgain) {
    KeyWriter w;
    w.jumps(game, 12).press("<pgup><dump><esc><dump>");
    Session s(from_title(w.keys), pc::AdapterKind::vga, "glook");
    s.run({});
    ASSERT_EQ(s.g.board.move_count, 12);
    const pc::Rgb yellow{0xFF, 0xFF, 0x55}, white{0xFF, 0xFF, 0xFF};
    // Colours seen in the cells from (top, left) to (bottom, right).
    auto count = [](const testing::Png& png, pc::Rgb rgb, int top, int left, int bottom, int right) {
        int n = 0;
        // The bottom and right cells are included, so one is added before turning cells into
        // pixels: rows 5 to 15 give y 70 to 223.
        for (int y = top * 14; y < (bottom + 1) * 14; ++y)
            for (int x = left * 8; x < (right + 1) * 8; ++x) n += png.at(x, y) == rgb;
        return n;
    };
    const testing::Png open = testing::read_png("glook-1.png");
    EXPECT_GT(count(open, yellow, 5, 70, 15, 79), 300) << "look-back lines are 15 over blue, seen yellow";
    // No white may remain, which shows that each log line was redrawn in the new colour and not
    // only some of them.
    EXPECT_EQ(count(open, white, 5, 70, 15, 79), 0);
    EXPECT_GT(count(open, yellow, 24, 22, 24, 57), 100) << "the look-back prompt";
    // The look-back prompt fills columns 22 to 57; these are the columns on either side of it.
    EXPECT_EQ(count(open, yellow, 24, 0, 24, 21) + count(open, yellow, 24, 58, 24, 79), 0)
        << "nothing of the long prompt is left beside it";
    const testing::Png closed = testing::read_png("glook-2.png");
    EXPECT_GT(count(closed, white, 5, 70, 15, 79), 300) << "normal lines are 14 over blue, seen white";
    EXPECT_EQ(count(closed, yellow, 5, 70, 15, 79), 0);
}

// One jump short of the limit, PGUP must leave the log, its colour and the short prompt as they
// were. The up key that follows would scroll if look-back had opened.
TEST_F(LookBack, ElevenJumpsOnlyFlashTheMessage) {
    KeyWriter w;
    w.jumps(game, 11).press("<dump><pgup><up>");
    Session s(from_title(w.keys), pc::AdapterKind::vga, "eleven");
    s.run({"/C"});
    const TextDump before = read_text_dump("eleven-1.txt");
    const TextDump after = s.screen();
    EXPECT_EQ(centred(after, 24, short_prompt_text), short_prompt_text);
    for (int row = 4; row <= 15; ++row) {
        EXPECT_EQ(after.text(row, 70, 10), before.text(row, 70, 10)) << "log row " << row;
        EXPECT_EQ(after.attr(row, 72), 0x1F) << "log row " << row;
    }
    // The message has 22 characters, so its box starts at column 29; the cell to its left must
    // keep the background attribute.
    const int col = (80 - 22) / 2;  // "Not enough moves, yet!"
    EXPECT_EQ(after.attr(2, col), 0x1A);
    EXPECT_EQ(after.attr(2, col - 1), 0x11);
    EXPECT_EQ(s.g.board.move_count, 11);
}

// If PGUP opened look-back here, ESC would only close it and the program would not end with status
// 0.
TEST_F(LookBack, PgUpDoesNothingWhileEditing) {
    KeyWriter w;
    w.jumps(game, 12).press("<pgup><esc>");
    Session s(w.keys);
    // The editor sets editing; PGUP then gives nothing and ESC ends the program.
    s.play({"/C"}, [](Tarnok& g) { g.view.editing = true; });
    EXPECT_EQ(s.status, 0);
}

// Plays the whole generated game until no jump is left. Each jump removes one peg, so the count at
// the end is 36 less the length of the game.
TEST(Play, AWholeGameToALossInBothKinds) {
    const auto game = first_jump_game(testing::standard_pegs());
    for (const char* arg : {"/C", ""}) {
        KeyWriter w;
        w.jumps(game, game.size()).press("<dump>");
        Session s(from_title(w.keys), pc::AdapterKind::vga, std::string("whole") + (*arg ? "c" : "e"));
        s.run({arg});
        EXPECT_EQ(s.g.board.move_count, static_cast<int>(game.size())) << arg;
        EXPECT_EQ(peg_count(s.g.board.cur_board), 36 - static_cast<int>(game.size())) << arg;
        EXPECT_EQ(any_jump_left(s.g.board), 0) << arg;
        const TextDump d = read_text_dump(std::string("whole") + (*arg ? "c" : "e") + "-1.txt");
        EXPECT_EQ(centred(d, 1, "Ooops! Looks like you lost this one..."), "Ooops! Looks like you lost this one...")
            << arg;
        EXPECT_EQ(d.text(15, 70, 10), log_line(game.back())) << arg;
        // With the last jump on row 15, row 5 shows the one ten places before it, which is index
        // size - 11.
        EXPECT_EQ(d.text(5, 70, 10), log_line(game[game.size() - 11])) << arg;
    }
}

TEST(Play, NoKeySequenceCorruptsTheBoard) {
    // Every key the loop knows, and some it does not, in a long random order (no
    // PgDn: in the menu it quits).
    const std::vector<std::string> keys = {"<up>", "<down>", "<left>", "<right>", "<ret>", "<space>", "<ret>",
                                           "<ret>", "<pgup>", "<end>",  "<home>", "<f1>",  "d",      "D",
                                           "m",     "M",      "i",     "x",       "<bs>",  "<tab>",  "<code:0>",
                                           "<code:255>", "<scan:1>", "<scan:255>"};
    for (const char* arg : {"/C", ""}) {
        // The seed is fixed and restarted for each argument, so both runs get the same script and
        // a failure can be repeated.
        std::mt19937 rng(7);
        std::string script;
        // Taking the remainder of the generator's output gives the same keys with every standard
        // library; the library's distributions do not promise that.
        for (int i = 0; i < 3000; ++i) script += keys[rng() % keys.size()];
        Session s(from_title(script));
        EXPECT_EQ(s.run({arg}), 3) << arg;
        const Tarnok& g = s.g;
        ASSERT_GE(g.board.move_count, 0);
        EXPECT_EQ(peg_count(g.board.cur_board) + g.board.move_count, 36) << arg << ": every jump removed exactly one peg";
        // The pointer must still be on a real hole, not in one of the cut-off corners of the grid.
        EXPECT_GT(hole_at(g.view.ptr_row, g.view.ptr_col), 0) << arg;
        for (int i = 0; i < g.board.move_count; ++i) {
            const auto [fr, fc] = testing::cell_of_hole(g.board.move_list[i].from);
            const auto [tr, tc] = testing::cell_of_hole(g.board.move_list[i].to);
            // A distance of 2 alone would also allow a single diagonal step, one row and one
            // column, so the next check demands a shared row or column.
            EXPECT_EQ(std::abs(fr - tr) + std::abs(fc - tc), 2) << arg << " entry " << i;
            EXPECT_TRUE(fr == tr || fc == tc) << arg << " entry " << i;
        }
    }
}

}  // namespace
}  // namespace peg
