// tarnok's built-in starting boards and endgame patterns, with the texts that
// describe them.
#pragma once

#include <array>
#include <string_view>

#include "peg/board.h"

namespace peg {

// A starting board of the built-in boards menu and the one hole its game ends in.
struct BuiltinBoard {
    char key;  // upper-case letter; the menu takes either case
    std::string_view title;
    BoardBytes start;
    int end_hole;
    std::array<std::string_view, 3> desc_lines;
    // Shown instead of desc_lines with the endgame; all empty when there are none.
    std::array<std::string_view, 3> variation_lines;
};

// An endgame played from the standard board.
struct EndgamePattern {
    char key;
    std::string_view title;
    BoardBytes pegs;
};

const std::array<BuiltinBoard, 4>& builtin_boards();
const std::array<EndgamePattern, 3>& endgame_patterns();

// The board or pattern whose key is the letter code (either case); null for none.
const BuiltinBoard* find_builtin_board(int key);
const EndgamePattern* find_endgame_pattern(int key);

}  // namespace peg
