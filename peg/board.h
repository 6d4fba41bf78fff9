// SPDX-License-Identifier: MIT
// tarnok's rules: the current and endgame boards, the record of jumps, and the
// jump rules as pure functions over them. Nothing here knows of a screen.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "peg/geometry.h"

namespace peg {

inline constexpr int move_list_size = 256;
// move_count is a signed byte, so the log can never hold more than this.
inline constexpr int max_moves = 127;

// One byte per hole, index = hole number - 1: 1 a peg, 0 empty.
using BoardBytes = std::array<std::uint8_t, hole_count>;

// A board with pegs in the given holes (numbers 1 to 37) only.
constexpr BoardBytes board_with(std::initializer_list<int> holes) {
    BoardBytes b{};
    for (int h : holes) b[h - 1] = 1;
    return b;
}
// A board with a peg in every hole except the given ones.
constexpr BoardBytes board_without(std::initializer_list<int> holes) {
    BoardBytes b{};
    b.fill(1);
    for (int h : holes) b[h - 1] = 0;
    return b;
}
// A peg in every hole but the centre.
constexpr BoardBytes standard_start() { return board_without({centre_hole}); }

int peg_count(const BoardBytes& board);
bool any_peg(const BoardBytes& board);

struct Move {
    std::uint8_t from = 0;  // hole numbers 1-37
    std::uint8_t to = 0;
};

// The game as the rules see it: the pegs now, the pegs that win, and the jumps
// made since the board was set.
struct Board {
    BoardBytes cur_board{};
    BoardBytes end_board{};
    std::array<Move, move_list_size> move_list{};
    std::int8_t move_count = 0;
};

// Both boards as a screen that may change them found them, to be put back
// when it is left without a change.
struct SavedBoards {
    BoardBytes saved_cur{};
    BoardBytes saved_end{};
};
SavedBoards save_boards(const Board& b);
// Puts both boards back as saved; the record of jumps is left alone.
void restore_boards(Board& b, const SavedBoards& saved);

// The standard game: a peg in every hole but the centre, which the last peg must
// reach. The record of jumps is left alone.
void set_standard_board(Board& b);

// Won when every hole matches the endgame board.
bool won(const Board& b);

// Why a jump from one cell to another is refused, in the order the checks are made.
enum class JumpRefusal {
    none,
    not_two_away,        // neither the rows nor the columns are two apart
    rows_not_straight,   // two rows apart but also moved sideways
    cols_not_straight,   // two columns apart but also moved up or down
    target_taken,        // a peg stands in the hole jumped to
    no_peg_between_cols, // horizontal jump over an empty hole
    no_peg_between_rows, // vertical jump over an empty hole
};

// The from, to and jumped-over cells of a jump; the middle one is the target's
// neighbour on the side of the from cell.
struct JumpCells {
    Cell from, to, mid;
};
JumpCells jump_cells(Cell from, Cell to);
JumpRefusal check_jump(const Board& b, Cell from, Cell to);
// Empties the from and middle holes and fills the target; the caller has checked.
void make_jump(Board& b, const JumpCells& cells);

// True when some peg can still jump.
bool any_jump_left(const Board& b);

// Adds a jump to move_list; past max_moves the oldest entry makes room, so
// move_count and every index into move_list stay in range.
void record_move(Board& b, int from_hole, int to_hole);

// Plays the jumps on cur_board in order, recording each, as a player making them
// would. False at the first one the rules refuse, which is neither made nor recorded.
bool replay(Board& b, std::span<const Move> moves);

// Arrow-key movement of the pointer: the next hole along the row or column,
// wrapping around at the edge of the board. A cell off the holes stays put.
enum class Direction { up, down, left, right };
Cell step_cell(Cell at, Direction dir);

}  // namespace peg
