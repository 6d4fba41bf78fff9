// SPDX-License-Identifier: MIT
// The keys a player would type to act on a hole of tarnok's board: for a tap on the picture
// in the browser, and for a jump that the page's hint plays.
#pragma once

#include <string>

#include "peg/tarnok.h"

namespace peg {

// The hole whose picture is nearest screen pixel (x, y), within half the distance between
// neighbouring holes; 0 when none is.
int hole_under(const Tarnok& g, int x, int y);

// The fewest arrow keys that take a pointer at hole `from` to hole `to`, as the game moves it
// (wrapping round): "U", "D", "L", "R".
std::string arrows_between(int from, int to);

// For a tap on screen pixel (x, y): the arrows to the hole there, then "E" for RETURN, which
// selects, unselects or jumps there. Empty unless the game waits for a key at its pointer and
// the tap is on a hole.
std::string keys_for_tap(const Tarnok& g, int x, int y);

// The keys that make the jump from hole `from` to hole `to` as a player makes it: a peg
// selected elsewhere unselected first, then the arrows and RETURN at `from` (unless it is the
// selected peg) and at `to`. Empty unless the game waits at its pointer in play (not in the
// editor) and the rules allow that jump on the board now.
std::string keys_for_jump(const Tarnok& g, int from, int to);

}  // namespace peg
