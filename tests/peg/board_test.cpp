// SPDX-License-Identifier: MIT
// The board model's tables and the jump rules, without a screen.
#include "peg/board.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "peg/view.h"

namespace peg {
namespace {

// The grid cell of a hole number, found by searching the grid.
Cell grid_cell(int hole) {
    // The scan goes row by row and stops at the first match, so hole 19 comes back as {4, 4}. It
    // relies on hole_at, which the Geometry tests hold to the drawn grid; if those fail, failures
    // in tests that place holes through this helper may only follow from them.
    for (int r = 0; r < grid_size; ++r)
        for (int c = 0; c < grid_size; ++c)
            if (hole_at(r, c) == hole) return {r, c};
    // ADD_FAILURE marks the test as failed but lets it run on, and unlike the ASSERT macros it can
    // be used in a function that returns a value. The {0, 0} returned next is a frame cell, so it
    // can't pass for a real hole.
    ADD_FAILURE() << "no hole " << hole;
    return {0, 0};
}

// Sets only the pegs in play. The goal in end_board stays as Board constructs it, so a test that
// asks about winning must set that itself.
Board with_pegs(std::initializer_list<int> holes) {
    Board b;
    b.cur_board = board_with(holes);
    return b;
}

// The grid as the game's instructions draw it.
constexpr int expected_map[grid_size][grid_size] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, 1, 2, 3, -1, -1, -1},
    {-1, -1, 4, 5, 6, 7, 8, -1, -1},      {-1, 9, 10, 11, 12, 13, 14, 15, -1},
    {-1, 16, 17, 18, 19, 20, 21, 22, -1}, {-1, 23, 24, 25, 26, 27, 28, 29, -1},
    {-1, -1, 30, 31, 32, 33, 34, -1, -1}, {-1, -1, -1, 35, 36, 37, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1}};

TEST(Geometry, NumbersHolesRowByRowInsideAFrame) {
    for (int r = 0; r < grid_size; ++r)
        for (int c = 0; c < grid_size; ++c) {
            // The flat table is stored row after row: the centre, row 4 and column 4, is entry 4 *
            // 9 + 4 = 40 and holds 19.
            EXPECT_EQ(board_map[r * grid_size + c], expected_map[r][c]) << "cell (" << r << ", " << c << ")";
            EXPECT_EQ(hole_at(r, c), expected_map[r][c]) << "cell (" << r << ", " << c << ")";
            // Frame cells all share -1, so only real hole numbers can be mapped back to one cell.
            if (expected_map[r][c] > 0) {
                EXPECT_EQ(cell_of(expected_map[r][c]), (Cell{r, c}));
            }
        }
    // One step outside each side of the grid must read as -1 too. Without a range check, {4, 9}
    // would give index 45, the first cell of row 5, and {9, 4} would give 85, past the 81 entries.
    for (const Cell off : {Cell{-1, 4}, Cell{4, -1}, Cell{9, 4}, Cell{4, 9}}) EXPECT_EQ(hole_at(off), -1);
}

TEST(Geometry, JumpsAreEveryLineOfThreeHolesBothWays) {
    // Every pair of holes two apart along a row or column with a hole between.
    std::vector<Jump> want;
    // Gives a cell outside the grid the same -1 as the frame, so the > 0 tests below turn down
    // both.
    auto at = [](int r, int c) { return r < 0 || r >= grid_size || c < 0 || c >= grid_size ? -1 : expected_map[r][c]; };
    for (int r = 0; r < grid_size; ++r)
        for (int c = 0; c < grid_size; ++c)
            for (const auto& [dr, dc] : {std::pair{0, -1}, {-1, 0}, {0, 1}, {1, 0}})
                if (at(r, c) > 0 && at(r + dr, c + dc) > 0 && at(r + 2 * dr, c + 2 * dc) > 0)
                    want.push_back({at(r, c), at(r + dr, c + dc), at(r + 2 * dr, c + 2 * dc)});
    // The sizes must agree before the loop indexes both lists. The comparison is by position, so
    // the order of the table counts as well: starting holes in number order, and for each one
    // left, up, right, down.
    ASSERT_EQ(want.size(), jumps.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(jumps[i], want[i]) << "jump " << i;
    for (const Jump& j : want) EXPECT_EQ(jump_between(j.from, j.to), j);
    // An over of 0 is the answer for a pair that forms no jump; holes count from 1, so it can't be
    // mistaken for a hole.
    EXPECT_EQ(jump_between(17, 18).over, 0) << "no jump of one hole";
    EXPECT_EQ(jump_between(5, 19).over, 0) << "no diagonal jump";
    EXPECT_EQ(jump_between(1, 37).over, 0);
}

TEST(PicPos, GraphicsPositionsFollowTheGrid) {
    const PicPositions& pos = *graphics_look.pic_pos;
    for (int hole = 1; hole <= hole_count; ++hole) {
        const auto [r, c] = grid_cell(hole);
        // Entries are indexed by hole number less one. Columns lie 46 pixels apart and rows 35:
        // hole 1 in row 1, column 3 gives x = 138 - 194 = -56 and y = 35 - 150 = -115.
        EXPECT_EQ(pos[hole - 1], PicPos(PixelPos{static_cast<std::int16_t>(46 * c - 194),
                                                 static_cast<std::int16_t>(35 * r - 150)}))
            << "hole " << hole;
    }
    EXPECT_EQ(pos[18], PicPos(PixelPos{-10, -10}));
    EXPECT_EQ(pos[0], PicPos(PixelPos{-56, -115}));
    EXPECT_EQ(pos[36], PicPos(PixelPos{36, 95}));
}

TEST(PicPos, TextPositionsAreRowAndColumn) {
    const PicPositions& pos = *text_look.pic_pos;
    for (int hole = 1; hole <= hole_count; ++hole) {
        const auto [r, c] = grid_cell(hole);
        // Text positions put the row first, where the pixel ones put x first. The centre gives row
        // 2 * 4 + 3 = 11 and column 7 * 4 + 13 = 41.
        EXPECT_EQ(pos[hole - 1], PicPos(TextPos{static_cast<std::int16_t>(2 * r + 3),
                                                static_cast<std::int16_t>(7 * c + 13)}))
            << "hole " << hole;
    }
    EXPECT_EQ(pos[18], PicPos(TextPos{11, 41}));
}

TEST(Pointer, MovesAndWrapsAroundTheBoard) {
    struct Case {
        int from_hole;
        Direction dir;
        int to_hole;
    };
    // Leaving the holes on one side re-enters at the far end of the same row or column, skipping
    // the frame. Row 2 holds 4 to 8, so left from 4 lands on 8; column 4 runs from 2 to 36, so up
    // from 2 lands on 36.
    const Case cases[] = {
        {19, Direction::right, 20}, {19, Direction::up, 12},   {4, Direction::left, 8},
        {8, Direction::right, 4},   {9, Direction::up, 23},    {23, Direction::down, 9},
        {2, Direction::up, 36},     {36, Direction::down, 2},  {1, Direction::left, 3},
        {16, Direction::left, 22},  {35, Direction::down, 1},  {15, Direction::up, 29},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(hole_at(step_cell(grid_cell(k.from_hole), k.dir)), k.to_hole)
            << "from hole " << k.from_hole << " direction " << static_cast<int>(k.dir);
    }
    EXPECT_EQ(step_cell({0, 0}, Direction::right), (Cell{0, 0})) << "a cell off the holes stays put";
}

TEST(Jump, RefusalsComeInOrder) {
    struct Case {
        const char* what;
        int from_hole, to_hole;
        std::vector<int> empty;  // holes emptied on a full board
        JumpRefusal expected;
    };
    // Several rules can be broken at once, and the cases pin which is reported. A distance of two
    // rows is judged before one of two columns, so the diagonal 5 to 19 gives rows_not_straight,
    // while 10 to 19, one row and two columns, gives cols_not_straight. A taken target is reported
    // before an empty middle hole.
    const Case cases[] = {
        {"one hole along a row", 17, 18, {18}, JumpRefusal::not_two_away},
        {"one hole down a column", 12, 19, {19}, JumpRefusal::not_two_away},
        {"four holes down a column", 2, 32, {32}, JumpRefusal::not_two_away},
        {"diagonal", 5, 19, {19}, JumpRefusal::rows_not_straight},
        {"three columns and two rows", 10, 27, {27}, JumpRefusal::rows_not_straight},
        {"two columns and one row", 10, 19, {19}, JumpRefusal::cols_not_straight},
        {"two columns and three rows", 5, 27, {27}, JumpRefusal::cols_not_straight},
        {"onto a peg", 17, 19, {}, JumpRefusal::target_taken},
        {"onto a peg over an empty hole", 17, 19, {18}, JumpRefusal::target_taken},
        {"along a row over an empty hole", 17, 19, {18, 19}, JumpRefusal::no_peg_between_cols},
        {"right to left over an empty hole", 21, 19, {20, 19}, JumpRefusal::no_peg_between_cols},
        {"down a column over an empty hole", 6, 19, {12, 19}, JumpRefusal::no_peg_between_rows},
        {"up a column over an empty hole", 32, 19, {26, 19}, JumpRefusal::no_peg_between_rows},
        {"a good jump right", 17, 19, {19}, JumpRefusal::none},
        {"a good jump up", 32, 19, {19}, JumpRefusal::none},
    };
    for (const Case& k : cases) {
        Board b;
        // Starting full means each case has a peg in its starting hole, and only the listed holes
        // differ.
        b.cur_board.fill(1);
        for (int h : k.empty) b.cur_board[h - 1] = 0;
        EXPECT_EQ(static_cast<int>(check_jump(b, grid_cell(k.from_hole), grid_cell(k.to_hole))),
                  static_cast<int>(k.expected))
            << k.what;
    }
}

TEST(Jump, MiddleCellLiesBesideTheTargetAndTheJumpMovesThreePegs) {
    EXPECT_EQ(hole_at(jump_cells(grid_cell(21), grid_cell(19)).mid), 20);
    EXPECT_EQ(hole_at(jump_cells(grid_cell(6), grid_cell(19)).mid), 12);
    // Peg 30 takes no part in the jump; it shows that the other holes are left alone.
    Board b = with_pegs({6, 12, 30});
    make_jump(b, jump_cells(grid_cell(6), grid_cell(19)));
    EXPECT_EQ(b.cur_board, board_with({19, 30}));
}

TEST(AnyJumpLeft, FindsAJumpOnlyWhereOneIsPossible) {
    struct Case {
        const char* what;
        BoardBytes pegs;
        bool expected;
    };
    // A jump needs a peg, a neighbouring peg and an empty hole beyond, all in one line. Pegs 16 to
    // 19 block each other inwards, yet 18 can go over 19 into 20. In the left column 9, 16, 23
    // both ends are taken and no peg has a neighbour in its row, so nothing moves.
    const Case cases[] = {
        {"empty board", board_with({}), false},
        {"one peg", board_with({19}), false},
        {"pegs that cannot reach each other", board_with({1, 37}), false},
        {"a full board", board_without({}), false},
        {"two neighbours in a row", board_with({17, 18}), true},
        {"two neighbours in a column at the edge", board_with({9, 16}), true},
        {"a full left column", board_with({9, 16, 23}), false},
        {"two neighbours with a peg beyond each", board_with({16, 17, 18, 19}), true},
        {"a peg jumps down from the top row", board_with({1, 5}), true},
        {"a line blocked at both ends", board_with({1, 2, 3}), false},
        {"the standard board", standard_start(), true},
    };
    for (const Case& k : cases) {
        Board b;
        b.cur_board = k.pegs;
        EXPECT_EQ(any_jump_left(b), k.expected) << k.what;
    }
}

TEST(Win, NeedsEveryHoleToMatch) {
    Board b = with_pegs({19});
    b.end_board = board_with({19});
    EXPECT_TRUE(won(b));
    // The peg count still matches the goal here, so comparing counts alone would wrongly pass; the
    // next case has the right hole filled but one peg too many.
    b.cur_board = board_with({20});
    EXPECT_FALSE(won(b)) << "one peg in the wrong hole is not a win";
    b.cur_board = board_with({19, 20});
    EXPECT_FALSE(won(b));
    set_standard_board(b);
    EXPECT_EQ(b.cur_board, standard_start());
    EXPECT_EQ(b.end_board, board_with({centre_hole}));
}

TEST(MoveList, CountStaysInRangeWhateverIsRecorded) {
    Board b;
    // The modulo keeps both numbers within 1 to 37. Some pairs, such as 36 to 1, are no jumps at
    // all: record_move stores what it is given, and legality is checked elsewhere.
    for (int i = 0; i < 300; ++i) record_move(b, 1 + i % 37, 1 + (i + 2) % 37);
    EXPECT_EQ(b.move_count, max_moves);
    // The last round has i = 299, and 299 % 37 is 3, so the final entry must start from hole 4. A
    // full list therefore still takes in the newest jump.
    EXPECT_EQ(b.move_list[max_moves - 1].from, 1 + 299 % 37) << "the newest jump is last";
    // A negative count must be treated as an empty list, so the next move goes into entry 0 and
    // the count becomes 1.
    b.move_count = -5;  // as a damaged record might leave it
    record_move(b, 17, 19);
    EXPECT_EQ(b.move_count, 1);
    EXPECT_EQ(b.move_list[0].from, 17);
}

TEST(Replay, PlaysLegalJumpsAndStopsAtTheFirstRefusedOne) {
    struct Case {
        const char* what;
        std::vector<Move> moves;
        bool ok;
        int made;  // jumps made and recorded
    };
    const Case cases[] = {
        {"three jumps", {{17, 19}, {30, 17}, {5, 18}}, true, 3},
        {"onto a peg after one jump", {{17, 19}, {6, 19}}, false, 1},
        {"from an empty hole", {{19, 17}}, false, 0},
        {"a hole number off the board", {{17, 19}, {0, 2}}, false, 1},
        {"not a jump", {{1, 37}}, false, 0},
        {"none", {}, true, 0},
    };
    for (const Case& k : cases) {
        Board b;
        set_standard_board(b);
        // A refusal does not undo the jumps before it. With 17 to 19 and then 6 to 19, the first
        // fills hole 19, the second is refused, and the board keeps one recorded move and 35 pegs.
        EXPECT_EQ(replay(b, k.moves), k.ok) << k.what;
        EXPECT_EQ(b.move_count, k.made) << k.what;
        // The standard start has 36 pegs, with only the centre empty, and each jump removes
        // exactly one.
        EXPECT_EQ(peg_count(b.cur_board), 36 - k.made) << k.what;
        for (int i = 0; i < k.made; ++i) {
            EXPECT_EQ(b.move_list[i].from, k.moves[i].from) << k.what;
            EXPECT_EQ(b.move_list[i].to, k.moves[i].to) << k.what;
        }
    }
    Board b;
    set_standard_board(b);
    // The order matters: 17 to 19 clears 17 and 18, which are then the empty targets for 30 over
    // 24 and for 5 over 11. Both are filled again, leaving 5, 11, 24 and 30 empty.
    const Move three[] = {{17, 19}, {30, 17}, {5, 18}};
    ASSERT_TRUE(replay(b, three));
    EXPECT_EQ(b.cur_board, board_without({5, 11, 24, 30})) << "each jump empties two holes and fills one";
}

}  // namespace
}  // namespace peg
