// SPDX-License-Identifier: MIT
// Decides whether a starting board can be played down to an endgame board, and finds one way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "solve/board_bits.h"
#include "solve/dense_level.h"

namespace solve {

// Why the answer is what it is; the quick tests come first, in the order they are tried.
enum class Reason {
    solved,          // a winning line was found
    already_there,   // the board is the endgame: nothing to do
    more_end_pegs,   // the endgame has more pegs than the board
    same_peg_count,  // as many pegs, on other holes: a jump always removes one
    empty_end,       // no pegs at all can never be left
    no_jump,         // not one jump can be made on the board
    position_class,  // the rule of three
    pagoda,          // a pagoda set holds fewer pegs on the board than the endgame needs there
    searched,        // every reachable position was examined
};

struct Move {
    int from = 0;  // hole numbers 1 to 37
    int to = 0;
};

struct SolveResult {
    bool winnable = false;
    Reason reason = Reason::searched;
    std::vector<Move> moves;
    std::uint64_t positions = 0;  // positions examined by the search
    std::size_t peak_bytes = 0;   // the most memory the exact search's levels took
};

struct SolveLimits {
    // The depth-first search looks for a quick win among at most this many positions, and for
    // at most this long, before the exact search takes over; 0 positions leaves the question
    // to the exact search alone.
    std::uint64_t quick_search_positions = std::uint64_t{2} << 20;
    double quick_search_seconds = 0.25;
    std::size_t memory_bytes = std::size_t{4} << 30;
    std::size_t threads = 0;                             // for the exact search; 0: one per core
    std::size_t probe_positions = std::size_t{1} << 20;  // see ExactOptions
    DenseLevels dense_levels = DenseLevels::when_small;   // see ExactOptions
    // The depth-first search's table of dead positions, and what it grows to once a search has
    // run long.
    std::size_t dead_table_entries = std::size_t{1} << 22;       // 32 MiB
    std::size_t dead_table_most_entries = std::size_t{1} << 23;  // 64 MiB
    // The levels worked backwards from the endgame stop growing past this many positions.
    std::size_t back_level_limit = 20000;
};

enum class Phase { depth_first, forward_level, backward_level, probe, meeting_level };

// What the search is doing: in the depth-first phase, the positions examined so far; in the
// exact one, the level being built (its peg count), the positions it holds so far and how much
// of the search is done.
struct SearchProgress {
    Phase phase = Phase::depth_first;
    int pegs = 0;
    std::uint64_t positions = 0;
    double share_done = 0;  // the exact search's estimate of how much of it is done, 0 to 1
};

// Called every few thousand positions or between chunks of a level, for a progress display.
using ProgressFn = std::function<void(const SearchProgress&)>;

SolveResult solve_board(Bits start, Bits end, const SolveLimits& limits = {}, const ProgressFn& progress = nullptr);

// The first quick test that proves `start` cannot reach `end`, or Reason::solved when none does
// (Reason::already_there when they are equal).
Reason quick_verdict(Bits start, Bits end);

// Plays `moves` from `start` with the jump rules; gives false at the first illegal jump.
bool replay(Bits start, const std::vector<Move>& moves, Bits& result);

}  // namespace solve
