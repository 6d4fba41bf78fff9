// The four built-in starting boards, the three endgame patterns and their texts.
#include "peg/builtins.h"

#include "peg/keys.h"

namespace peg {

const std::array<BuiltinBoard, 4>& builtin_boards() {
    static const std::array<BuiltinBoard, 4> boards = {{
        {'S',
         "Standard Tarnok",
         standard_start(),
         centre_hole,
         {"The object of standard Tarnok is to remove all the pegs, except one, ",
          "leaving the final peg in the central hole.", ""},
         {"Variations: You may use the editor to choose different beginning and ending",
          "locations; They do not have to be in the center, nor be the same hole for both",
          "the start and finish locations."}},
        {'T',
         "The Cross",
         board_with({6, 12, 17, 18, 19, 20, 21, 26, 32}),
         19,
         {"Object: Remove eight of the nine pegs, leave the ninth in the center hole.", "", ""},
         {"", "", ""}},
        {'A',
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
         board_without({1, 3, 9, 15, 23, 29, 35, 37}),
         19,
         {"Object: Remove all pegs leaving the last in the center hole.", "", ""},
         {"", "", ""}},
    }};
    return boards;
}

const std::array<EndgamePattern, 3>& endgame_patterns() {
    static const std::array<EndgamePattern, 3> patterns = {{
        {'O', "One way", board_without({5, 6, 7, 10, 11, 12, 13, 14, 24, 25, 26, 27, 28, 31, 32, 33})},
        {'C', "Cardinal points", board_with({1, 3, 4, 8, 9, 15, 19, 23, 29, 30, 34, 35, 37})},
        {'L', "Letter E", board_with({1, 2, 3, 5, 11, 18, 19, 20, 25, 31, 35, 36, 37})},
    }};
    return patterns;
}

const BuiltinBoard* find_builtin_board(int key) {
    for (const BuiltinBoard& b : builtin_boards()) {
        if (b.key == upper(key)) return &b;
    }
    return nullptr;
}

const EndgamePattern* find_endgame_pattern(int key) {
    for (const EndgamePattern& p : endgame_patterns()) {
        if (p.key == upper(key)) return &p;
    }
    return nullptr;
}

}  // namespace peg
