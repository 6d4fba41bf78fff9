// Where play hands over to the title screen and the main menu. For now these are
// placeholders that draw nothing; the menus replace this file's definitions.
#pragma once

#include "peg/board.h"

namespace peg {

// The title screen, drawn in the display kind in force; it reads no key.
// Placeholder: draws nothing.
void show_title(Tarnok& g);

// Reads the title screen's key and acts on it (instructions, or the main menu).
// True when the main menu left a board drawn for play, so play starts at once;
// false to set up the standard board. Placeholder: reads no key, gives false.
bool title_key(Tarnok& g);

// The main menu, opened by M in play and after a win or a loss. Nonzero when it
// left a board with pegs drawn for play (pointer on the centre hole), 0 when
// cur_board holds no peg. Placeholder: returns 0 at once and draws nothing.
int main_menu(Tarnok& g);

}  // namespace peg
