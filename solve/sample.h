// SPDX-License-Identifier: MIT
// Seeded samples of problems for the benchmark and the tests: starting boards of a kind, and
// endgames either played out from them by random jumps or drawn at random among those no
// quick test refuses.
#pragma once

#include <cstdint>
#include <vector>

#include "solve/board_bits.h"

namespace solve {

enum class StartKind {
    standard,        // a peg in every hole but the centre
    random_board,    // pegs in a number of holes drawn at random (see SampleClass)
    one_hole_empty,  // a peg in every hole but one, which is not the centre
};

enum class EndKind {
    played_out,  // reached by random jumps from the start: a win by its making
    drawn,       // drawn at random among the endgames no quick test refuses: mostly losses
};

struct SampleClass {
    StartKind start = StartKind::standard;
    EndKind end = EndKind::drawn;
    int fewest_start_pegs = 20, most_start_pegs = 30;  // for random_board
    int fewest_end_pegs = 2, most_end_pegs = 8;
    // With random_board, the holes are drawn from this set only (a small corner of the board
    // makes problems a plain search can take).
    Bits holes = all_holes;
};

struct SampleProblem {
    Bits start = 0;
    Bits end = 0;
};

// `count` problems of the class, the same for the same seed. Every one passes the quick tests;
// a start that yields no endgame in many tries is passed over for another.
std::vector<SampleProblem> sample_problems(const SampleClass& sample_class, int count, std::uint64_t seed);

}  // namespace solve
