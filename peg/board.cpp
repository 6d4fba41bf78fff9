// SPDX-License-Identifier: MIT
// tarnok's rules: boards, the jump checks, the record of jumps, pointer steps.
#include "peg/board.h"

#include <algorithm>
#include <cstdlib>

namespace peg {

int peg_count(const BoardBytes& board) {
    return static_cast<int>(std::count_if(board.begin(), board.end(), [](std::uint8_t v) { return v != 0; }));
}

bool any_peg(const BoardBytes& board) { return peg_count(board) > 0; }

SavedBoards save_boards(const Board& b) { return {b.cur_board, b.end_board}; }

void restore_boards(Board& b, const SavedBoards& saved) {
    b.cur_board = saved.saved_cur;
    b.end_board = saved.saved_end;
}

void set_standard_board(Board& b) {
    b.cur_board = standard_start();
    b.end_board = board_with({centre_hole});
}

bool won(const Board& b) { return b.cur_board == b.end_board; }

JumpCells jump_cells(Cell from, Cell to) {
    JumpCells c{from, to, to};
    if (std::abs(to.col - from.col) == 2) {
        c.mid.col = to.col > from.col ? to.col - 1 : to.col + 1;
    } else if (std::abs(to.row - from.row) == 2) {
        c.mid.row = to.row > from.row ? to.row - 1 : to.row + 1;
    }
    return c;
}

JumpRefusal check_jump(const Board& b, Cell from, Cell to) {
    const JumpCells c = jump_cells(from, to);
    const int dr = std::abs(to.row - from.row);
    const int dc = std::abs(to.col - from.col);
    if (dr != 2 && dc != 2) return JumpRefusal::not_two_away;
    if (dr == 2 && dc != 0) return JumpRefusal::rows_not_straight;
    if (dc == 2 && dr != 0) return JumpRefusal::cols_not_straight;
    const int to_hole = hole_at(c.to);
    if (to_hole < 0 || b.cur_board[to_hole - 1] == 1) return JumpRefusal::target_taken;
    // Between two holes of one line there is always a hole; a missing one is
    // treated as an empty hole rather than read outside the board.
    const int mid_hole = hole_at(c.mid);
    const bool mid_empty = mid_hole < 0 || b.cur_board[mid_hole - 1] == 0;
    if (dc == 2 && mid_empty) return JumpRefusal::no_peg_between_cols;
    if (dr == 2 && mid_empty) return JumpRefusal::no_peg_between_rows;
    if (hole_at(c.from) < 0) return JumpRefusal::not_two_away;
    return JumpRefusal::none;
}

void make_jump(Board& b, const JumpCells& cells) {
    b.cur_board[hole_at(cells.from) - 1] = 0;
    b.cur_board[hole_at(cells.mid) - 1] = 0;
    b.cur_board[hole_at(cells.to) - 1] = 1;
}

bool any_jump_left(const Board& b) {
    return std::any_of(jumps.begin(), jumps.end(), [&](const Jump& j) {
        return b.cur_board[j.from - 1] == 1 && b.cur_board[j.over - 1] != 0 && b.cur_board[j.to - 1] != 1;
    });
}

void record_move(Board& b, int from_hole, int to_hole) {
    if (b.move_count < 0) b.move_count = 0;
    if (b.move_count >= max_moves) {
        for (int i = 1; i < max_moves; ++i) b.move_list[i - 1] = b.move_list[i];
        b.move_count = max_moves - 1;
    }
    b.move_list[b.move_count] = {static_cast<std::uint8_t>(from_hole), static_cast<std::uint8_t>(to_hole)};
    ++b.move_count;
}

bool replay(Board& b, std::span<const Move> moves) {
    for (const Move& mv : moves) {
        if (!is_hole_number(mv.from) || !is_hole_number(mv.to)) return false;
        const Cell from = cell_of(mv.from), to = cell_of(mv.to);
        // The player can only select a hole holding a peg.
        if (b.cur_board[mv.from - 1] != 1 || check_jump(b, from, to) != JumpRefusal::none) return false;
        make_jump(b, jump_cells(from, to));
        record_move(b, mv.from, mv.to);
    }
    return true;
}

Cell step_cell(Cell at, Direction dir) {
    const bool vertical = dir == Direction::up || dir == Direction::down;
    const int step = dir == Direction::up || dir == Direction::left ? -1 : 1;
    Cell next = at;
    int& moving = vertical ? next.row : next.col;
    moving += step;
    if (hole_at(next) < 0) {
        moving = step < 0 ? grid_size - 1 : 0;
        // A line through a hole always meets one again within the grid; the bound
        // only keeps a pointer off the board from looping.
        for (int i = 0; i < grid_size && hole_at(next) < 0; ++i) moving += step;
        if (hole_at(next) < 0) return at;
    }
    return next;
}

}  // namespace peg
