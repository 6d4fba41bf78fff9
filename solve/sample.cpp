// SPDX-License-Identifier: MIT
// Random starts and endgames: played out jump by jump, or drawn and kept when no quick test
// refuses them.
#include "solve/sample.h"

#include <random>

#include "solve/problems.h"
#include "solve/solver.h"

namespace solve {

namespace {

constexpr int tries = 2000;

Bits random_subset(std::mt19937_64& rng, Bits holes, int pegs) {
    std::vector<int> free;
    for (int i = 0; i < hole_count; ++i)
        if (holes & hole_bit(i)) free.push_back(i);
    Bits b = 0;
    for (int k = 0; k < pegs && !free.empty(); ++k) {
        const std::size_t at = rng() % free.size();
        b |= hole_bit(free[at]);
        free[at] = free.back();
        free.pop_back();
    }
    return b;
}

Bits random_start(const SampleClass& sample_class, std::mt19937_64& rng) {
    switch (sample_class.start) {
        case StartKind::standard: return standard_board();
        case StartKind::one_hole_empty: {
            const int centre = 18;
            int hole = centre;
            while (hole == centre) hole = static_cast<int>(rng() % hole_count);
            return all_holes & ~hole_bit(hole);
        }
        case StartKind::random_board: break;
    }
    const int span = sample_class.most_start_pegs - sample_class.fewest_start_pegs + 1;
    return random_subset(rng, sample_class.holes, sample_class.fewest_start_pegs + static_cast<int>(rng() % span));
}

// Random jumps from `start` until `pegs` are left; 0 when the play gets stuck first.
Bits played_out(Bits start, int pegs, std::mt19937_64& rng) {
    Bits b = start;
    std::vector<const Jump*> legal;
    while (peg_count(b) > pegs) {
        legal.clear();
        for (const Jump& j : geometry().jumps)
            if (can_jump(b, j)) legal.push_back(&j);
        if (legal.empty()) return 0;
        b ^= legal[rng() % legal.size()]->mask;
    }
    return b;
}

}  // namespace

std::vector<SampleProblem> sample_problems(const SampleClass& sample_class, int count, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<SampleProblem> problems;
    while (static_cast<int>(problems.size()) < count) {
        const Bits start = random_start(sample_class, rng);
        const int span = sample_class.most_end_pegs - sample_class.fewest_end_pegs + 1;
        const int pegs = sample_class.fewest_end_pegs + static_cast<int>(rng() % span);
        if (pegs >= peg_count(start)) continue;
        for (int t = 0; t < tries; ++t) {
            const Bits end =
                sample_class.end == EndKind::played_out ? played_out(start, pegs, rng) : random_subset(rng, all_holes, pegs);
            if (end != 0 && quick_verdict(start, end) == Reason::solved) {
                problems.push_back({start, end});
                break;
            }
        }
    }
    return problems;
}

}  // namespace solve
