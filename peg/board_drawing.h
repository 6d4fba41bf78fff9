// SPDX-License-Identifier: MIT
// tarnok's board drawn in graphics (mode 16) and in text (mode 3): the board, its holes and the pointer.
#pragma once

#include "peg/board.h"
#include "peg/screen.h"
#include "peg/tarnok.h"

namespace peg {

void put_at_hole(Tarnok& g, const PicPos& pos, const Picture& picture);
// A peg or an empty hole at every hole, as board says.
void draw_board_array(Tarnok& g, const BoardBytes& board);
// cur_board's pegs.
void draw_pegs(Tarnok& g);
// The light-green disc over a selected peg's head in graphics; in text the peg in
// the pointer's colour.
void draw_selected(Tarnok& g, const PicPos& at);
// Erases the pointer drawn at place.
void erase_pointer(Tarnok& g, const PicPos& place);
void draw_board_gfx(Tarnok& g);
void draw_board_text(Tarnok& g);
// The board background of the display kind in force.
void draw_board(Tarnok& g);

}  // namespace peg
