// SPDX-License-Identifier: MIT
// tarnok's built-in starting boards and endgame patterns, with the texts that
// describe them. Their menus are made from these tables.
#pragma once

#include <array>
#include <string_view>

#include "peg/board.h"

namespace peg {

// A starting board of the built-in boards menu and the one hole its game ends in.
struct BuiltinBoard {
    char key;                     // upper-case letter; the menu takes either case
    std::string_view menu_label;  // its line in the menu, which begins with the key
    std::string_view title;
    BoardBytes start;
    int end_hole;
    std::array<std::string_view, 3> desc_lines;
    // Shown instead of desc_lines with the endgame; all empty when there are none.
    std::array<std::string_view, 3> variation_lines;
};

// An endgame played from the standard board; its title is its line in the
// menu, and begins with its key.
struct EndgamePattern {
    char key;
    std::string_view title;
    // The two-code keys that pick it too, as the patterns' menu matches scan codes like
    // letters (peg::names_its_two_code_keys); the build fails when this leaves one out.
    std::string_view two_code_keys;
    BoardBytes pegs;
};

inline constexpr auto builtin_boards = std::to_array<BuiltinBoard>({
    {'S',
     "Standard Tarnok",
     "Standard Tarnok",
     standard_start(),
     centre_hole,
     {"The object of standard Tarnok is to remove all the pegs, except one, ",
      "leaving the final peg in the central hole.", ""},
     {"Variations: You may use the editor to choose different beginning and ending",
      "locations; They do not have to be in the center, nor be the same hole for both",
      "the start and finish locations."}},
    {'T',
     "The cross",
     "The Cross",
     board_with({6, 12, 17, 18, 19, 20, 21, 26, 32}),
     19,
     {"Object: Remove eight of the nine pegs, leave the ninth in the center hole.", "", ""},
     {"", "", ""}},
    {'A',
     "Angles",
     "Angles",
     board_without({23}),
     15,
     {"Object: Remove all but one peg which must be left in the diametric opposite",
      "side of the board.", ""},
     {"Variations: You may use the editor to set the starting hole at any of the 8",
      "corners, (ie. 1, 3, 9, 15, 23, 29, 35, 37), and the ending hole at the",
      "diametrically opposed corner. Example: if 1 is the start, 37 is the end."}},
    {'C',
     "Corners",
     "Corners",
     board_without({1, 3, 9, 15, 23, 29, 35, 37}),
     19,
     {"Object: Remove all pegs leaving the last in the center hole.", "", ""},
     {"", "", ""}},
});

inline constexpr auto endgame_patterns = std::to_array<EndgamePattern>({
    {'O', "One way", "End, Alt+F8", board_without({5, 6, 7, 10, 11, 12, 13, 14, 24, 25, 26, 27, 28, 31, 32, 33})},
    {'C', "Cardinal points", "F9, Ctrl+F6", board_with({1, 3, 4, 8, 9, 15, 19, 23, 29, 30, 34, 35, 37})},
    {'L', "Letter E", "Alt+F5", board_with({1, 2, 3, 5, 11, 18, 19, 20, 25, 31, 35, 36, 37})},
});

// The board or pattern whose key is the letter code (either case); null for none.
const BuiltinBoard* find_builtin_board(int key);
const EndgamePattern* find_endgame_pattern(int key);

}  // namespace peg
