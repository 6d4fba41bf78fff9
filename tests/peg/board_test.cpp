// The board model's tables and the jump rules, without a screen.
#include "peg/board.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>


namespace peg {
namespace {

Tarnok laid(char kind) {
    Tarnok g;
    g.screen_kind = kind;
    lay_board(g);
    return g;
}

// The grid cell of a hole number.
std::pair<int, int> grid_cell(int hole) {
    for (int r = 0; r < grid_size; ++r)
        for (int c = 0; c < grid_size; ++c)
            if (hole_at(r, c) == hole) return {r, c};
    ADD_FAILURE() << "no hole " << hole;
    return {0, 0};
}

void set_pegs(Tarnok& g, std::initializer_list<int> holes) {
    g.cur_board.fill(0);
    for (int h : holes) g.cur_board[h - 1] = 1;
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
            EXPECT_EQ(board_map[r * grid_size + c], expected_map[r][c]) << "cell (" << r << ", " << c << ")";
            EXPECT_EQ(hole_at(r, c), expected_map[r][c]) << "cell (" << r << ", " << c << ")";
            if (expected_map[r][c] > 0) {
                EXPECT_EQ(cell_of(expected_map[r][c]), (Cell{r, c}));
            }
        }
    for (const Cell off : {Cell{-1, 4}, Cell{4, -1}, Cell{9, 4}, Cell{4, 9}}) EXPECT_EQ(hole_at(off), -1);
}

TEST(Geometry, JumpsAreEveryLineOfThreeHolesBothWays) {
    // Every pair of holes two apart along a row or column with a hole between.
    std::vector<Jump> want;
    auto at = [](int r, int c) { return r < 0 || r >= grid_size || c < 0 || c >= grid_size ? -1 : expected_map[r][c]; };
    for (int r = 0; r < grid_size; ++r)
        for (int c = 0; c < grid_size; ++c)
            for (const auto& [dr, dc] : {std::pair{0, -1}, {-1, 0}, {0, 1}, {1, 0}})
                if (at(r, c) > 0 && at(r + dr, c + dc) > 0 && at(r + 2 * dr, c + 2 * dc) > 0)
                    want.push_back({at(r, c), at(r + dr, c + dc), at(r + 2 * dr, c + 2 * dc)});
    ASSERT_EQ(want.size(), jumps.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(jumps[i], want[i]) << "jump " << i;
    for (const Jump& j : want) EXPECT_EQ(jump_between(j.from, j.to), j);
    EXPECT_EQ(jump_between(17, 18).over, 0) << "no jump of one hole";
    EXPECT_EQ(jump_between(5, 19).over, 0) << "no diagonal jump";
    EXPECT_EQ(jump_between(1, 37).over, 0);
}

TEST(PicPos, GraphicsPositionsFollowTheGrid) {
    const Tarnok g = laid('e');
    for (int hole = 1; hole <= hole_count; ++hole) {
        const auto [r, c] = grid_cell(hole);
        EXPECT_EQ(g.pic_pos[hole - 1], (PicPos{static_cast<std::int16_t>(46 * c - 194),
                                               static_cast<std::int16_t>(35 * r - 150)}))
            << "hole " << hole;
    }
    EXPECT_EQ(g.pic_pos[18], (PicPos{-10, -10}));
    EXPECT_EQ(g.pic_pos[0], (PicPos{-56, -115}));
    EXPECT_EQ(g.pic_pos[36], (PicPos{36, 95}));
}

TEST(PicPos, TextPositionsAreRowAndColumn) {
    const Tarnok g = laid('c');
    for (int hole = 1; hole <= hole_count; ++hole) {
        const auto [r, c] = grid_cell(hole);
        EXPECT_EQ(g.pic_pos[hole - 1], (PicPos{static_cast<std::int16_t>(2 * r + 3),
                                               static_cast<std::int16_t>(7 * c + 13)}))
            << "hole " << hole;
    }
    EXPECT_EQ(g.pic_pos[18], (PicPos{11, 41}));
}

TEST(Pointer, MovesAndWrapsAroundTheBoard) {
    struct Case {
        int from_hole;
        Direction dir;
        int to_hole;
    };
    const Case cases[] = {
        {19, Direction::right, 20}, {19, Direction::up, 12},   {4, Direction::left, 8},
        {8, Direction::right, 4},   {9, Direction::up, 23},    {23, Direction::down, 9},
        {2, Direction::up, 36},     {36, Direction::down, 2},  {1, Direction::left, 3},
        {16, Direction::left, 22},  {35, Direction::down, 1},  {15, Direction::up, 29},
    };
    for (const Case& k : cases) {
        Tarnok g = laid('e');
        std::tie(g.ptr_row, g.ptr_col) = grid_cell(k.from_hole);
        move_pointer(g, k.dir);
        EXPECT_EQ(hole_at(g.ptr_row, g.ptr_col), k.to_hole)
            << "from hole " << k.from_hole << " direction " << static_cast<int>(k.dir);
    }
}

TEST(Jump, RefusalsComeInOrder) {
    struct Case {
        const char* what;
        int from_hole, to_hole;
        std::vector<int> empty;  // holes emptied on a full board
        JumpRefusal expected;
    };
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
        Tarnok g = laid('c');
        g.cur_board.fill(1);
        for (int h : k.empty) g.cur_board[h - 1] = 0;
        std::tie(g.sel_row, g.sel_col) = grid_cell(k.from_hole);
        std::tie(g.ptr_row, g.ptr_col) = grid_cell(k.to_hole);
        g.ptr_hole = static_cast<std::int16_t>(k.to_hole - 1);
        EXPECT_EQ(static_cast<int>(check_jump(g)), static_cast<int>(k.expected)) << k.what;
    }
}

TEST(Jump, MiddleCellLiesBesideTheTarget) {
    Tarnok g = laid('c');
    std::tie(g.sel_row, g.sel_col) = grid_cell(21);
    std::tie(g.ptr_row, g.ptr_col) = grid_cell(19);
    const JumpCells c = jump_cells(g);
    EXPECT_EQ(hole_at(c.mid_row, c.mid_col), 20);
    std::tie(g.sel_row, g.sel_col) = grid_cell(6);
    const JumpCells v = jump_cells(g);
    EXPECT_EQ(hole_at(v.mid_row, v.mid_col), 12);
}

TEST(AnyJumpLeft, FindsAJumpOnlyWhereOneIsPossible) {
    struct Case {
        const char* what;
        std::vector<int> pegs;
        int expected;
    };
    const Case cases[] = {
        {"empty board", {}, 0},
        {"one peg", {19}, 0},
        {"pegs that cannot reach each other", {1, 37}, 0},
        {"a full board", {}, 0},
        {"two neighbours in a row", {17, 18}, 1},
        {"two neighbours in a column at the edge", {9, 16}, 1},
        {"a full left column", {9, 16, 23}, 0},
        {"two neighbours with a peg beyond each", {16, 17, 18, 19}, 1},
        {"a peg jumps down from the top row", {1, 5}, 1},
        {"a line blocked at both ends", {1, 2, 3}, 0},
    };
    for (const Case& k : cases) {
        Tarnok g = laid('e');
        g.cur_board.fill(0);
        for (int h : k.pegs) g.cur_board[h - 1] = 1;
        if (std::string(k.what) == "a full board") g.cur_board.fill(1);
        EXPECT_EQ(any_jump_left(g) != 0, k.expected != 0) << k.what;
    }
    Tarnok g = laid('e');
    set_standard_board(g);
    EXPECT_NE(any_jump_left(g), 0);
}

TEST(Win, NeedsEveryHoleToMatch) {
    Tarnok g = laid('e');
    g.end_board.fill(0);
    g.end_board[18] = 1;
    set_pegs(g, {19});
    EXPECT_TRUE(boards_match(g));
    set_pegs(g, {20});
    EXPECT_FALSE(boards_match(g)) << "one peg in the wrong hole is not a win";
    set_pegs(g, {19, 20});
    EXPECT_FALSE(boards_match(g));
}

TEST(MoveList, CountStaysInRangeWhateverIsRecorded) {
    Tarnok g;
    for (int i = 0; i < 300; ++i) record_move(g, 1 + i % 37, 1 + (i + 2) % 37);
    EXPECT_EQ(g.move_count, max_moves);
    EXPECT_EQ(g.move_list[max_moves - 1].from, 1 + 299 % 37) << "the newest jump is last";
    g.move_count = -5;  // as a damaged record might leave it
    record_move(g, 17, 19);
    EXPECT_EQ(g.move_count, 1);
    EXPECT_EQ(g.move_list[0].from, 17);
}

}  // namespace
}  // namespace peg
