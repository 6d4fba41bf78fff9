// SPDX-License-Identifier: MIT
// Random starts and endgames: played out jump by jump, drawn and kept when no quick test
// refuses them, or drawn and kept when the levels from the start never reach them.
#include "solve/sample.h"

#include <algorithm>
#include <random>
#include <set>

#include "solve/problems.h"
#include "solve/run_control.h"
#include "solve/solver.h"

namespace solve {

namespace {

constexpr int tries = 2000;
constexpr int centre = peg::centre_hole - 1;  // as a hole index

// Draws without replacement, so no hole comes up twice. When `holes` has fewer members than
// `pegs`, all of them are taken and the board comes out smaller than asked.
Bits random_subset(std::mt19937_64& rng, Bits holes, int pegs) {
    std::vector<int> free;
    for (int i = 0; i < hole_count; ++i)
        if (holes & hole_bit(i)) free.push_back(i);
    Bits b = 0;
    for (int k = 0; k < pegs && !free.empty(); ++k) {
        const std::size_t at = rng() % free.size();
        b |= hole_bit(free[at]);
        // The last entry fills the gap, so removal needs no shifting: {3, 5, 8} with at = 0
        // becomes {8, 5}.
        free[at] = free.back();
        free.pop_back();
    }
    return b;
}

Bits random_start(const SampleClass& sample_class, std::mt19937_64& rng) {
    switch (sample_class.start) {
        case StartKind::standard: return standard_board();
        case StartKind::one_hole_empty: {
            int hole = centre;
            while (hole == centre || !(sample_class.holes & hole_bit(hole))) hole = static_cast<int>(rng() % hole_count);
            return sample_class.holes & ~hole_bit(hole);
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
    // A jump takes one peg off the board, so the count meets `pegs` exactly; a start that already
    // has that few comes back unchanged.
    while (peg_count(b) > pegs) {
        legal.clear();
        for (const Jump& j : geometry().jumps)
            if (can_jump(b, j)) legal.push_back(&j);
        if (legal.empty()) return 0;
        b ^= legal[rng() % legal.size()]->mask;
    }
    return b;
}

// One peg of `b` moved to an empty hole of `holes` three rows or columns (or a multiple of
// three) away, which keeps every count the position classes take; 0 when none can move.
Bits peg_moved_in_class(Bits b, Bits holes, std::mt19937_64& rng) {
    const Geometry& geo = geometry();
    std::vector<std::pair<int, int>> moves;
    for (int from = 0; from < hole_count; ++from) {
        if (!(b & hole_bit(from))) continue;
        for (int to = 0; to < hole_count; ++to)
            if (to != from && (holes & hole_bit(to)) && !(b & hole_bit(to)) &&
                (geo.row[from] - geo.row[to]) % 3 == 0 && (geo.col[from] - geo.col[to]) % 3 == 0)
                moves.push_back({from, to});
    }
    // Also passes on a stuck game: played_out's 0 has no peg to move, so it stays 0 and add_losses
    // drops it.
    if (moves.empty()) return 0;
    const auto [from, to] = moves[rng() % moves.size()];
    return b ^ hole_bit(from) ^ hole_bit(to);
}

// Up to per_start endgames of fewest to most pegs that no level from `start` holds, from
// tries_per_start drawn; none that `taken` already holds.
void add_losses(const SampleClass& c, Bits start, int count, std::mt19937_64& rng, const SampleOptions& options,
                std::set<std::pair<Bits, Bits>>& taken, std::vector<SampleProblem>& problems) {
    const int most = std::min(c.most_end_pegs, peg_count(start) - 1);
    const int fewest = std::max(c.fewest_end_pegs, 1);
    if (most < fewest) return;
    const Reached reached(start, fewest, most, options);
    int kept = 0;
    for (int t = 0; t < c.tries_per_start && kept < c.per_start && static_cast<int>(problems.size()) < count; ++t) {
        const int pegs = fewest + static_cast<int>(rng() % static_cast<unsigned>(most - fewest + 1));
        const Bits end =
            t % 2 == 0 ? random_subset(rng, c.holes, pegs) : peg_moved_in_class(played_out(start, pegs, rng), c.holes, rng);
        if (end == 0 || quick_verdict(start, end) != Reason::solved || reached.contains(end)) continue;
        if (!taken.insert({start, end}).second) continue;
        problems.push_back({start, end});
        ++kept;
    }
}

}  // namespace

Reached::Reached(Bits start, int fewest, int most, const SampleOptions& options)
    : group_(stabilizer(start)), board_class_(position_class(start)) {
    Reduction reduction;
    reduction.group = group_;
    ExpandOptions expand_options;
    expand_options.threads = worker_count();
    expand_options.release_parents = true;
    MemoryBudget budget(options.memory_bytes, expand_options.threads);
    bool dense_tables_made = false;
    Level level = Level::of(canonical(start, group_));
    for (int pegs = peg_count(start); pegs >= fewest && level.size() > 0; --pegs) {
        if (options.level_built) options.level_built(start, pegs, level.size());
        if (pegs <= most) {
            Level copy = level;  // a bit set is shared, not copied
            levels_.emplace(pegs, std::move(copy));
        }
        if (pegs == fewest) break;
        expand_options.kept_bytes = dense_tables_made ? DenseIndex::table_bytes : 0;
        for (const auto& kept : levels_) {
            const bool shared = level.dense && kept.second.dense == level.dense;  // counted as the parents
            if (!shared) expand_options.kept_bytes += kept.second.bytes();
        }
        // The children as a bit set once that is at most twice the memory of the parents' keys
        // (a level this wide still grows), or from the first on with when_fits; those of a bit
        // set are one too.
        const DenseIndex index(pegs - 1, board_class_);
        const std::size_t dense_bytes = DenseSet::bytes_for(index);
        const bool dense =
            level.dense || options.dense_levels == DenseLevels::when_fits ||
            (options.dense_levels == DenseLevels::when_small && dense_bytes <= 2 * sizeof(Low) * level.size());
        if (dense && !dense_tables_made) {
            dense_tables_made = true;
            expand_options.kept_bytes += DenseIndex::table_bytes;
        }
        expand_options.dense = dense ? &index : nullptr;
        level = expand(level, reduction, expand_options, budget);
    }
}

bool Reached::contains(Bits board) const {
    if (position_class(board) != board_class_) return false;  // no game changes it (nor a bit set's numbering)
    const auto at = levels_.find(peg_count(board));
    return at != levels_.end() && at->second.contains(canonical(board, group_));
}

std::vector<SampleProblem> sample_problems(const SampleClass& sample_class, int count, std::uint64_t seed,
                                           const SampleOptions& options) {
    std::mt19937_64 rng(seed);
    std::vector<SampleProblem> problems;
    std::set<std::pair<Bits, Bits>> taken;
    while (static_cast<int>(problems.size()) < count) {
        const Bits start = random_start(sample_class, rng);
        if (sample_class.end == EndKind::lost) {
            add_losses(sample_class, start, count, rng, options, taken, problems);
            continue;
        }
        const int span = sample_class.most_end_pegs - sample_class.fewest_end_pegs + 1;
        const int pegs = sample_class.fewest_end_pegs + static_cast<int>(rng() % span);
        // No jump could lead to such an endgame, so another start is drawn.
        if (pegs >= peg_count(start)) continue;
        for (int t = 0; t < tries; ++t) {
            // A drawn endgame may use any hole of the board, whereas the losses keep to the
            // class's own holes.
            const Bits end =
                sample_class.end == EndKind::played_out ? played_out(start, pegs, rng) : random_subset(rng, all_holes, pegs);
            if (end != 0 && quick_verdict(start, end) == Reason::solved) {
                problems.push_back({start, end});
                // One problem per start here, unlike the losses, which may take up to per_start.
                break;
            }
        }
    }
    return problems;
}

const std::vector<BenchClass>& bench_classes() {
    static const std::vector<BenchClass> classes = {
        {"standard board -> class-allowed losses, 4 to 8 pegs", {}, false, true},
        {"standard board -> wins, played out, 2 to 8 pegs", {StartKind::standard, EndKind::played_out}, true},
        {"random 20-30-peg board -> losses, 2 to 8 pegs",
         {StartKind::random_board, EndKind::lost, 20, 30, 2, 8, all_holes, 5}},
        {"random 20-30-peg board -> wins, played out, 2 to 8 pegs", {StartKind::random_board, EndKind::played_out},
         true},
        // Starts no symmetry fixes leave fewer endgames unreached: more draws find theirs.
        {"one hole empty, not the centre -> losses, 1 to 8 pegs",
         {StartKind::one_hole_empty, EndKind::lost, 20, 30, 1, 8, all_holes, 5, 50000}},
        {"one hole empty, not the centre -> wins, played out, 2 to 8 pegs",
         {StartKind::one_hole_empty, EndKind::played_out}, true},
        // Long wins from nearly full boards: the depth-first search's to find, while the exact
        // search's levels would be at their widest.
        {"one hole empty, not the centre -> wins, played out, 1 to 2 pegs",
         {StartKind::one_hole_empty, EndKind::played_out, 20, 30, 1, 2}, true},
    };
    return classes;
}

}  // namespace solve
