// SPDX-License-Identifier: MIT
// The exact search: levels of positions from both ends until they meet, so that every answer
// is a proof, a win with its jumps or a loss with nothing left out.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "solve/board_bits.h"
#include "solve/levels.h"
#include "solve/solver.h"
#include "solve/weighted_pagodas.h"

namespace solve {

struct ExactOptions {
    std::size_t threads = 0;                          // 0: one per core
    std::size_t memory_bytes = std::size_t{4} << 30;  // past this, OutOfMemory is thrown
    // A level guessed wider than this is first probed for a quick win from a sample of the
    // level before it, and again each time the guess has grown a few times over.
    std::size_t probe_positions = std::size_t{1} << 20;
    DenseLevels dense_levels = DenseLevels::when_small;
    const std::atomic<bool>* cancel = nullptr;  // set: stop with Cancelled
};

// The level being grown: a kept one on either side, a probe from a sample of one side's last
// level towards the other, or the last, where the sides meet.
enum class ExactSide { forward, backward, probe, meeting };

// Called between chunks: the level being grown, its number of pegs, how many positions it
// holds so far (the meeting level is never held: 0) and an estimate of the share of the whole
// search done, from the sizes of the levels so far.
using ExactProgressFn = std::function<void(ExactSide side, int pegs, std::size_t positions, double share_done)>;

struct ExactResult {
    bool winnable = false;
    std::vector<Move> moves;      // from start to end, when winnable
    std::uint64_t positions = 0;  // positions kept, both sides, all levels
    std::size_t peak_bytes = 0;   // the most memory the levels and one chunk took
};

// How one side of the search keys and prunes its positions: those from `from` that could still
// come to `toward` by the pagoda sets, keyed under `group`; `mirror` for the backward side,
// whose positions are the complements of the boards it stands for.
Reduction side_reduction(Bits from, Bits toward, const std::vector<int>& group, bool mirror);

// `start` and `end` must have passed the quick tests: end has fewer pegs, none of them empty.
ExactResult exact_search(Bits start, Bits end, const ExactOptions& options = {},
                         const ExactProgressFn& progress = nullptr);

}  // namespace solve
