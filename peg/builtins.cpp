// SPDX-License-Identifier: MIT
// Finding a built-in board or an endgame pattern by its key.
#include "peg/builtins.h"

#include "peg/keys.h"

namespace peg {

const BuiltinBoard* find_builtin_board(int key) {
    for (const BuiltinBoard& b : builtin_boards) {
        if (b.key == upper(key)) return &b;
    }
    return nullptr;
}

const EndgamePattern* find_endgame_pattern(int key) {
    for (const EndgamePattern& p : endgame_patterns) {
        if (p.key == upper(key)) return &p;
    }
    return nullptr;
}

}  // namespace peg
