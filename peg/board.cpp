// The board model of tarnok: grid, hole positions, pointer movement and jump rules.
#include "peg/board.h"

#include <cstdlib>

namespace peg {

namespace {

template <class Place>
constexpr PicPositions positions(Place place) {
    PicPositions pos{};
    for (int h = 1; h <= hole_count; ++h) pos[h - 1] = place(cell_of(h));
    return pos;
}

}  // namespace

constexpr PicPositions gfx_pic_pos = positions([](Cell c) {
    return PicPos{static_cast<std::int16_t>(46 * c.col - 194), static_cast<std::int16_t>(35 * c.row - 150)};
});
constexpr PicPositions text_pic_pos = positions([](Cell c) {
    return PicPos{static_cast<std::int16_t>(2 * c.row + 3), static_cast<std::int16_t>(7 * c.col + 13)};
});

void lay_board(Tarnok& g) { g.pic_pos = g.graphics() ? gfx_pic_pos : text_pic_pos; }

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
    if (hole_at(row, col) < 0) {
        moving = step < 0 ? grid_size - 1 : 0;
        // A line through a hole always meets one again within the grid; the bound
        // only keeps a pointer off the board from looping.
        for (int i = 0; i < grid_size && hole_at(row, col) < 0; ++i) moving += step;
        if (hole_at(row, col) < 0) return;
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
    const int to_hole = hole_at(c.to_row, c.to_col);
    if (to_hole < 0 || g.cur_board[to_hole - 1] == 1) return JumpRefusal::target_taken;
    // Between two holes of one line there is always a hole; a missing one is
    // treated as an empty hole rather than read outside the board.
    const int mid_hole = hole_at(c.mid_row, c.mid_col);
    const bool mid_empty = mid_hole < 0 || g.cur_board[mid_hole - 1] == 0;
    if (dc == 2 && mid_empty) return JumpRefusal::no_peg_between_cols;
    if (dr == 2 && mid_empty) return JumpRefusal::no_peg_between_rows;
    if (hole_at(c.from_row, c.from_col) < 0) return JumpRefusal::not_two_away;
    return JumpRefusal::none;
}

int any_jump_left(const Tarnok& g) {
    static constexpr int steps[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};  // left, up, right, down
    for (int row = 1; row < grid_size; ++row) {
        for (int col = 1; col < grid_size; ++col) {
            const int hole = hole_at(row, col);
            if (hole < 0 || g.cur_board[hole - 1] != 1) continue;
            for (const auto& s : steps) {
                const int over = hole_at(row + s[0], col + s[1]);
                if (over < 0 || g.cur_board[over - 1] == 0) continue;
                const int into = hole_at(row + 2 * s[0], col + 2 * s[1]);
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
