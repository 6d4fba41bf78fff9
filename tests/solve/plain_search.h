// SPDX-License-Identifier: MIT
// A plain breadth-first search with the game's own rules, for the solver's answers to be
// checked against: every board after k jumps, no symmetry, no pruning.
#pragma once

#include <cstdint>
#include <set>

#include "solve/board_bits.h"
#include "tests/solve/jump_rules.h"

namespace solve_test {

// Whether `end` can be left from `start`: it is reached exactly when it lies on its level.
inline bool plain_breadth_first(std::uint64_t start, std::uint64_t end) {
    std::set<std::uint64_t> level{start};
    for (int jumps = solve::peg_count(start) - solve::peg_count(end); jumps > 0 && !level.empty(); --jumps) {
        std::set<std::uint64_t> next;
        for (std::uint64_t b : level)
            for (const auto& j : all_plain_jumps()) {
                std::uint64_t c = b;
                if (plain_jump(c, j)) next.insert(c);
            }
        level.swap(next);
    }
    return level.count(end) > 0;
}

// Every board some game from `start` reaches, down to `fewest` pegs.
inline std::set<std::uint64_t> plain_reached(std::uint64_t start, int fewest) {
    std::set<std::uint64_t> all{start}, level{start};
    for (int pegs = solve::peg_count(start); pegs > fewest && !level.empty(); --pegs) {
        std::set<std::uint64_t> next;
        for (std::uint64_t b : level)
            for (const auto& j : all_plain_jumps()) {
                std::uint64_t c = b;
                if (plain_jump(c, j)) next.insert(c);
            }
        all.insert(next.begin(), next.end());
        level.swap(next);
    }
    return all;
}

}  // namespace solve_test
