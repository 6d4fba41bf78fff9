// SPDX-License-Identifier: MIT
// Counts the distinct positions, up to the board's eight symmetries, after each number of jumps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "solve/board_bits.h"
#include "solve/levels.h"

namespace solve {

struct CountLimits {
    int threads = 0;                                  // 0: one per core
    int most_jumps = 64;                              // stop after this many levels of jumps
    std::size_t pass_entries = 0;                     // children held at once, 8 bytes each; 0: what memory allows
    std::size_t memory_bytes = std::size_t{4} << 30;  // past this, OutOfMemory is thrown
};

// Called between passes with the level being built and the positions found so far on it.
using CountProgressFn = std::function<void(int jumps, std::uint64_t positions)>;

// Element k: the number of positions after k jumps; ends with the last level that has any.
std::vector<std::uint64_t> count_levels(Bits start, const CountLimits& limits = {},
                                        const CountProgressFn& progress = nullptr);

}  // namespace solve
