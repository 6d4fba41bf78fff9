// SPDX-License-Identifier: MIT
// Reads a saved game of tarnok: the jumps made so far, the current board and the endgame board.
#pragma once

#include <string>
#include <vector>

#include "solve/board_bits.h"
#include "solve/solver.h"

namespace solve {

struct SavedGame {
    std::vector<Move> moves;
    Bits cur_board = 0;
    Bits end_board = 0;
};

// The file is a count byte N (0 to 35), N jumps as (from, to) pairs of hole numbers, then 37
// (current, endgame) pairs of 0 or 1, 75 + 2 N bytes in all. Anything tarnok would not load
// is refused, with a message that says why.
bool read_save_file(const std::string& path, SavedGame& game, std::string& error);

// The same checks on bytes already read.
bool parse_save_bytes(const std::vector<unsigned char>& bytes, SavedGame& game, std::string& error);

}  // namespace solve
