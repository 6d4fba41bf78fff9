// SPDX-License-Identifier: MIT
// Seeded samples of problems for the benchmark and the tests: starting boards of a kind, and
// endgames played out from them by random jumps, drawn at random among those no quick test
// refuses, or drawn and kept only when no level of positions from the start holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "solve/board_bits.h"
#include "solve/levels.h"

namespace solve {

enum class StartKind {
    standard,        // a peg in every hole but the centre
    random_board,    // pegs in a number of holes drawn at random (see SampleClass)
    one_hole_empty,  // a peg in every hole but one, which is not the centre
};

enum class EndKind {
    played_out,  // reached by random jumps from the start: a win by its making
    drawn,       // drawn at random among the endgames no quick test refuses: mostly losses
    // Drawn at random (half of the tries among the class's holes, half a played-out endgame
    // with one peg moved to another hole of its position class) among those no quick test
    // refuses, and kept only when no level from the start holds it (see Reached): a loss by
    // its making, proved without the solver.
    lost,
};

struct SampleClass {
    StartKind start = StartKind::standard;
    EndKind end = EndKind::drawn;
    int fewest_start_pegs = 20, most_start_pegs = 30;  // for random_board
    int fewest_end_pegs = 2, most_end_pegs = 8;
    // With random_board, the holes are drawn from this set only (a small corner of the board
    // makes problems a plain search can take), and so are the endgames `lost` draws and the
    // holes it moves a peg to.
    Bits holes = all_holes;
    // With `lost`, at most this many problems from one start: its levels are costly to build,
    // so a start yields several, and a start that yields none in many tries is passed over.
    int per_start = 1;
    // With `lost`, the endgames drawn for one start at the most: a start that many games reach
    // leaves few endgames unreached, and a draw costs microseconds where its levels cost seconds.
    int tries_per_start = 2000;
};

struct SampleProblem {
    Bits start = 0;
    Bits end = 0;
};

struct SampleOptions {
    // For the levels of `lost`: every position the start reaches, level by level.
    std::size_t memory_bytes = std::size_t{6} << 30;
    // A wide level is a bit set over every board of its size and class (when_small: when that
    // takes at most twice the memory of its keys; when_fits: from the first level on), as in
    // the exact search; the children of one are too. A one-hole start no symmetry fixes
    // reaches 446 million positions on its widest level: 1.7 GiB as keys, before the chunks
    // of children that make them, and 140 MiB as a bit set.
    DenseLevels dense_levels = DenseLevels::when_small;
    // Told of each level built for `lost` (its start, its peg count and size), for progress.
    std::function<void(Bits start, int pegs, std::size_t positions)> level_built;
};

// `count` problems of the class, the same for the same seed. Every one passes the quick tests;
// a start that yields no endgame in many tries is passed over for another.
std::vector<SampleProblem> sample_problems(const SampleClass& sample_class, int count, std::uint64_t seed,
                                           const SampleOptions& options = {});

// The boards of `fewest` to `most` pegs that some game from `start` reaches: every level from
// the start down to `fewest` pegs, keyed by the least image under the symmetries that fix the
// start, the levels from `most` pegs down kept; the wide ones as bit sets (see SampleOptions).
// Throws OutOfMemory past the cap.
class Reached {
public:
    Reached(Bits start, int fewest, int most, const SampleOptions& options = {});
    bool contains(Bits board) const;

private:
    std::vector<int> group_;
    // Every board a game reaches is of the start's class; a symmetry that fixes the start maps
    // that class onto itself.
    int board_class_;
    std::map<int, Level> levels_;  // by peg count
};

// The classes bench_solve times and make_bench_sample writes the problems of, in the order of
// solve/bench_sample.inc: a name, how its problems are made, and the verdict they all have.
struct BenchClass {
    std::string name;
    SampleClass sample_class;
    bool winnable = false;
    // The standard board's losses come from make_bench_losses's table, not from a sample.
    bool loss_table = false;
};
const std::vector<BenchClass>& bench_classes();

}  // namespace solve
