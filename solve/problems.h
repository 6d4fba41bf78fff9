// SPDX-License-Identifier: MIT
// The built-in problems: the four starting boards with their endgames and the three endgame patterns.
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

// Standard Tarnok, The Cross, Angles, Corners, then One way, Cardinal points, Letter E.
const std::vector<Problem>& builtin_problems();

}  // namespace solve
