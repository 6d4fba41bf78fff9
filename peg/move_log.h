// SPDX-License-Identifier: MIT
// tarnok's move log: the window of jumps beside the board, and look-back through it.
#pragma once

#include "peg/screen.h"
#include "peg/tarnok.h"

namespace peg {

// The log window: eleven lines on rows 5 to 15, columns 70 to 79.
inline constexpr int log_top = 5, log_bottom = 15, log_left = 70, log_right = 79;

// Scrolls the log one line and writes entry index on row.
void show_move(Tarnok& g, Scroll dir, int row, int index);
// The jump just recorded at the foot of the log; the first one puts up the heading.
void show_last_move(Tarnok& g);
// Writes the heading and every entry of move_list, the last eleven staying in view.
void redraw_log(Tarnok& g);
// PGUP in play: the log scrolled back and forth by the arrows until ESC.
void look_back(Tarnok& g);

}  // namespace peg
