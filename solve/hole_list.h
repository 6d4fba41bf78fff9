// SPDX-License-Identifier: MIT
// Hole lists on the command line: hole numbers and ranges, "1-18,20-37".
#pragma once

#include <string>

#include "solve/board_bits.h"

namespace solve {

// Gives false with a message in `error` for anything but a well-formed list of distinct holes.
bool parse_hole_list(const std::string& text, Bits& board, std::string& error);

// The holes with pegs as such a list, runs of three or more as ranges: "1-18,20-37".
std::string hole_list_text(Bits board);

}  // namespace solve
