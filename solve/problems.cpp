// SPDX-License-Identifier: MIT
// The built-in problems, taken from tarnok's own tables of boards and patterns.
#include "solve/problems.h"

#include "peg/builtins.h"

namespace solve {

namespace {

Bits to_bits(const peg::BoardBytes& bytes) {
    Bits b = 0;
    for (int i = 0; i < hole_count; ++i)
        if (bytes[static_cast<std::size_t>(i)]) b |= hole_bit(i);
    return b;
}

}  // namespace

Bits standard_board() { return to_bits(peg::standard_start()); }

const std::vector<Problem>& builtin_problems() {
    static const std::vector<Problem> problems = [] {
        std::vector<Problem> list;
        for (const peg::BuiltinBoard& b : peg::builtin_boards)
            list.push_back({std::string(b.title), to_bits(b.start), hole_bit(b.end_hole - 1)});
        // The patterns are all played from the standard board.
        for (const peg::EndgamePattern& p : peg::endgame_patterns)
            list.push_back({std::string(p.title), standard_board(), to_bits(p.pegs)});
        return list;
    }();
    return problems;
}

}  // namespace solve
