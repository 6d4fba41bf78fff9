// SPDX-License-Identifier: MIT
// The built-in problems: tarnok's built-in boards with their endgames, and its endgame patterns.
#pragma once

#include <string>
#include <vector>

#include "solve/board_bits.h"

namespace solve {

struct Problem {
    std::string name;
    Bits start = 0;
    Bits end = 0;
};

// The standard board: a peg in every hole but the centre, 19.
Bits standard_board();

// The built-in boards in the game's order (Standard Tarnok first), then the endgame patterns.
const std::vector<Problem>& builtin_problems();

}  // namespace solve
