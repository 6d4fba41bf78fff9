// SPDX-License-Identifier: MIT
// The weighted pagoda functions one side of the exact search learns from its own levels, and
// the pruning of its levels by them.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "solve/levels.h"
#include "solve/pagoda_lp.h"

namespace solve {

// A pagoda function as a test: its sum from five byte tables, against the sum a target has.
struct WeightedPagoda {
    std::array<std::array<int, 256>, 5> bytes{};
    int target = 0;
    WeightedPagoda(const PagodaWeights& w, Bits toward);
    int sum(Bits b) const {
        return bytes[0][b & 0xff] + bytes[1][(b >> 8) & 0xff] + bytes[2][(b >> 16) & 0xff] +
               bytes[3][(b >> 24) & 0xff] + bytes[4][(b >> 32) & 0xff];
    }
    bool allows(Bits position) const { return sum(position) >= target; }
};

// Most positions that pass the 0/1 pagoda sets still cannot come to the other end, and a
// weighted pagoda function shows it for nearly all of them (on the hardest losses known, one
// function for 98 to 99.8 % of every wide level, four for 99.7 to 99.9 %). Which functions do
// depends on the two ends, so a side finds its own: the linear program, run on a few
// positions of each new level that the functions so far let through, gives one for each such
// position that no game takes to `toward`; those that drop most of the sample are kept, each
// checked in whole numbers to be a pagoda function. Every position a function drops stays
// dropped for all its children (no jump raises the sum), so dropping positions from a level
// as it is made loses nothing: the levels keep every position that may still come to the other
// end.
class WeightedPagodas {
public:
    // For the side whose positions are kept under `reduction`, toward the board `toward`.
    WeightedPagodas(Bits toward, const Reduction& reduction);

    // Learns from the new level while it still may, then drops the positions the functions
    // show cannot come to `toward`.
    void prune(Level& level, std::size_t threads);

    std::size_t size() const { return functions_.size(); }
    // Whether every function allows a key (with any_image, whether one image passes them all).
    bool keeps(Bits key) const;

private:
    bool allows(Bits position) const;
    void learn(const Level& level, std::size_t threads);
    void drop_failing(Level& level, std::size_t threads) const;

    Bits toward_;
    Reduction reduction_;
    std::vector<WeightedPagoda> functions_;
    std::size_t programs_left_;
};

}  // namespace solve
