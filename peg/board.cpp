// The board model of tarnok: grid, hole positions, pointer movement and jump rules.
#include "peg/board.h"

#include <cstdlib>

namespace peg {

int Tarnok::hole_at(int row, int col) const {
    if (row < 0 || row >= grid_size || col < 0 || col >= grid_size) return -1;
    const int value = board_map[row * grid_size + col];
    return value >= 1 && value <= hole_count ? value : -1;
}

void lay_board_row(Tarnok& g, int count, int first, int second) {
    ++g.laid_rows;
    if (g.laid_rows >= grid_size - 1) return;  // the frame rows never hold holes
    int col = count == 3 ? 3 : count == 5 ? 2 : 1;
    for (int i = 0; i < count && g.laid_holes < hole_count; ++i) {
        const int index = g.laid_holes++;
        g.board_map[g.laid_rows * grid_size + col] = static_cast<std::int8_t>(index + 1);
        ++col;
        if (g.graphics()) {
            g.pic_pos[index] = {static_cast<std::int16_t>(first + 46 * i),
                                static_cast<std::int16_t>(second)};
        } else {
            g.pic_pos[index] = {static_cast<std::int16_t>(second),
                                static_cast<std::int16_t>(first + 7 * i)};
        }
    }
}

void lay_board(Tarnok& g) {
    struct Row {
        int count, first, second;
    };
    static constexpr Row gfx_rows[] = {{3, -56, -115}, {5, -102, -80}, {7, -148, -45},
                                       {7, -148, -10}, {7, -148, 25},  {5, -102, 60},
                                       {3, -56, 95}};
    static constexpr Row text_rows[] = {{3, 34, 5},  {5, 27, 7},  {7, 20, 9}, {7, 20, 11},
                                        {7, 20, 13}, {5, 27, 15}, {3, 34, 17}};
    // Each kind lays the whole grid afresh, so the tables always match the kind
    // in force even if a run ever drew both.
    g.board_map.fill(-1);
    g.laid_rows = 0;
    g.laid_holes = 0;
    for (const Row& r : g.graphics() ? gfx_rows : text_rows) lay_board_row(g, r.count, r.first, r.second);
}

void set_standard_board(Tarnok& g) {
    g.cur_board.fill(1);
    g.cur_board[centre_hole - 1] = 0;
    g.end_board.fill(0);
    g.end_board[centre_hole - 1] = 1;
}

void move_pointer(Tarnok& g, Direction dir) {
    const bool vertical = dir == Direction::up || dir == Direction::down;
    const int step = dir == Direction::up || dir == Direction::left ? -1 : 1;
    int row = g.ptr_row, col = g.ptr_col;
    int& moving = vertical ? row : col;
    moving += step;
    if (g.hole_at(row, col) < 0) {
        moving = step < 0 ? grid_size - 1 : 0;
        // A line through a hole always meets one again within the grid; the bound
        // only keeps a pointer off the board from looping.
        for (int i = 0; i < grid_size && g.hole_at(row, col) < 0; ++i) moving += step;
        if (g.hole_at(row, col) < 0) return;
    }
    g.ptr_row = static_cast<std::int16_t>(row);
    g.ptr_col = static_cast<std::int16_t>(col);
}

JumpCells jump_cells(const Tarnok& g) {
    JumpCells c{g.sel_row, g.sel_col, g.ptr_row, g.ptr_col, g.ptr_row, g.ptr_col};
    const int dr = std::abs(c.to_row - c.from_row);
    const int dc = std::abs(c.to_col - c.from_col);
    if (dc == 2) {
        c.mid_col = c.to_col > c.from_col ? c.to_col - 1 : c.to_col + 1;
    } else if (dr == 2) {
        c.mid_row = c.to_row > c.from_row ? c.to_row - 1 : c.to_row + 1;
    }
    return c;
}

JumpRefusal check_jump(const Tarnok& g) {
    const JumpCells c = jump_cells(g);
    const int dr = std::abs(c.to_row - c.from_row);
    const int dc = std::abs(c.to_col - c.from_col);
    if (dr != 2 && dc != 2) return JumpRefusal::not_two_away;
    if (dr == 2 && dc != 0) return JumpRefusal::rows_not_straight;
    if (dc == 2 && dr != 0) return JumpRefusal::cols_not_straight;
    const int to_hole = g.hole_at(c.to_row, c.to_col);
    if (to_hole < 0 || g.cur_board[to_hole - 1] == 1) return JumpRefusal::target_taken;
    // Between two holes of one line there is always a hole; a missing one is
    // treated as an empty hole rather than read outside the board.
    const int mid_hole = g.hole_at(c.mid_row, c.mid_col);
    const bool mid_empty = mid_hole < 0 || g.cur_board[mid_hole - 1] == 0;
    if (dc == 2 && mid_empty) return JumpRefusal::no_peg_between_cols;
    if (dr == 2 && mid_empty) return JumpRefusal::no_peg_between_rows;
    if (g.hole_at(c.from_row, c.from_col) < 0) return JumpRefusal::not_two_away;
    return JumpRefusal::none;
}

int any_jump_left(const Tarnok& g) {
    static constexpr int steps[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};  // left, up, right, down
    for (int row = 1; row < grid_size; ++row) {
        for (int col = 1; col < grid_size; ++col) {
            const int hole = g.hole_at(row, col);
            if (hole < 0 || g.cur_board[hole - 1] != 1) continue;
            for (const auto& s : steps) {
                const int over = g.hole_at(row + s[0], col + s[1]);
                if (over < 0 || g.cur_board[over - 1] == 0) continue;
                const int into = g.hole_at(row + 2 * s[0], col + 2 * s[1]);
                if (into >= 0 && g.cur_board[into - 1] != 1) return 1;
            }
        }
    }
    return 0;
}

bool boards_match(const Tarnok& g) { return g.cur_board == g.end_board; }

int peg_count(const Tarnok& g) {
    int n = 0;
    for (auto b : g.cur_board) n += b != 0;
    return n;
}

void record_move(Tarnok& g, int from_hole, int to_hole) {
    if (g.move_count < 0) g.move_count = 0;
    if (g.move_count >= max_moves) {
        for (int i = 1; i < max_moves; ++i) g.move_list[i - 1] = g.move_list[i];
        g.move_count = max_moves - 1;
    }
    g.move_list[g.move_count] = {static_cast<std::uint8_t>(from_hole), static_cast<std::uint8_t>(to_hole)};
    ++g.move_count;
}

}  // namespace peg
