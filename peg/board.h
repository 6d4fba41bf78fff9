// The board model of tarnok: the 9 x 9 grid of 37 holes, the game state, and the
// jump rules as pure functions over that state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc/graphics.h"
#include "peg/geometry.h"

namespace pc {
class Machine;
}

namespace peg {

inline constexpr int move_list_size = 256;
// move_count is a signed byte, so the log can never hold more than this.
inline constexpr int max_moves = 127;

// Where a hole's picture goes: view x, y of its top-left corner in graphics, or
// screen row, column of its character in text.
struct PicPos {
    std::int16_t first = 0;
    std::int16_t second = 0;
    bool operator==(const PicPos&) const = default;
};

// What is put at a hole: a captured image in graphics, one character in text.
struct Picture {
    pc::Image image;
    std::string text;
};

struct Move {
    std::uint8_t from = 0;  // hole numbers 1-37
    std::uint8_t to = 0;
};

// The whole state of one run of tarnok. A new run (or a test) makes a fresh one.
struct Tarnok {
    pc::Machine* machine = nullptr;  // null for rule tests without a screen

    std::array<std::uint8_t, hole_count> cur_board{};
    std::array<std::uint8_t, hole_count> end_board{};
    std::array<Move, move_list_size> move_list{};
    std::int8_t move_count = 0;

    std::int16_t ptr_row = 0, ptr_col = 0, ptr_hole = 0;
    std::int16_t sel_row = 0, sel_col = 0;

    char screen_kind = 0;  // 'e' graphics, 'c' text, 0 until start-up decides
    std::uint8_t text_color = 0;
    std::uint8_t editing = 0;
    std::uint8_t pic_color = 0;

    Picture peg_pic, empty_pic, pointer_pic;
    std::array<PicPos, hole_count> pic_pos{};
    pc::VideoConfig screen_config{};
    std::uint8_t gfx_pics_made = 0;
    std::uint8_t text_pics_made = 0;

    bool graphics() const { return screen_kind == 'e'; }
};

// Where each hole's picture goes in graphics (x = 46 * col - 194, y = 35 * row -
// 150 in view coordinates) and in text (row 2 * row + 3, column 7 * col + 13).
using PicPositions = std::array<PicPos, hole_count>;
extern const PicPositions gfx_pic_pos;
extern const PicPositions text_pic_pos;
// Sets pic_pos for the display kind in force.
void lay_board(Tarnok& g);

// A peg in every hole but the centre; the endgame is the centre alone.
void set_standard_board(Tarnok& g);

// Arrow-key movement of the pointer, wrapping around at the edge of the board.
enum class Direction { up, down, left, right };
void move_pointer(Tarnok& g, Direction dir);

// Why a jump of the selected peg to the pointer's hole is refused, in the order
// the checks are made.
enum class JumpRefusal {
    none,
    not_two_away,        // neither the rows nor the columns are two apart
    rows_not_straight,   // two rows apart but also moved sideways
    cols_not_straight,   // two columns apart but also moved up or down
    target_taken,        // a peg stands in the hole jumped to
    no_peg_between_cols, // horizontal jump over an empty hole
    no_peg_between_rows, // vertical jump over an empty hole
};

struct JumpCells {
    int from_row, from_col, to_row, to_col, mid_row, mid_col;
};
// The from, to and jumped-over cells of a jump from the selection to the pointer.
JumpCells jump_cells(const Tarnok& g);
JumpRefusal check_jump(const Tarnok& g);

// Nonzero when some peg can still jump.
int any_jump_left(const Tarnok& g);

bool boards_match(const Tarnok& g);
int peg_count(const Tarnok& g);

// Adds a jump to move_list; past max_moves the oldest entry makes room, so
// move_count and every index into move_list stay in range.
void record_move(Tarnok& g, int from_hole, int to_hole);

}  // namespace peg
