// SPDX-License-Identifier: MIT
// tarnok's main menu and the screens it opens: the board editor and the two
// submenus of built-in boards and endgame patterns.
#pragma once

#include <array>
#include <string_view>

#include "peg/tarnok.h"

namespace peg {

// The main menu's notice: four lines asking for support at column 0 of rows 18
// to 21, then a name and a two-line address at column 8 of rows 22 to 24.
inline constexpr std::array<std::string_view, 4> support_notice = {
    "If Tarnok gives you a few good evenings, please help it along: copy it for your",
    "friends, and if you keep playing, send whatever you think it is worth to the",
    "address below. Every letter pays for new boards and patterns, and every idea",
    "for a new board or pattern is welcome. Thank you, and happy jumping!",
};
inline constexpr std::array<std::string_view, 3> address_notice = {
    "Harriet Quillby, Pegworks Software",
    "17 Larchmere Lane",
    "Little Dunmow Heath, Wessex WX9 4QZ",
};

// The main menu: true when it left cur_board with pegs, drawn for play with the
// pointer on the centre hole; false when cur_board holds no peg (nothing redrawn).
bool main_menu(Tarnok& g);

// Reads the title screen's key: instructions, the main menu, or play. True when
// the main menu left a board drawn for play.
bool title_key(Tarnok& g);

// The editor of both boards. On return either both boards are as on entry or
// they hold the edited ones and move_count is 0.
void edit_boards(Tarnok& g);

// Pick a starting board (its endgame comes with it) or an endgame pattern played
// from the standard board. Either installs a new game (move_count 0) or puts
// both boards back.
void builtin_boards_menu(Tarnok& g);
void endgame_patterns_menu(Tarnok& g);

}  // namespace peg
