// SPDX-License-Identifier: MIT
// Measures what weighted pagoda functions would prune beyond the 0/1 pagoda sets on the levels
// the exact search keeps, and what such a test costs a child.
//
//   build/bench/pagoda_power [--start HOLES] [--end HOLES] [--forward-to PEGS] [--backward-to PEGS]
//                            [--lp N] [--threads N]
//
// Both sides are grown as the search grows them (the same keys, symmetries and 0/1 sets), the
// forward side down to --forward-to pegs and the backward one up to --backward-to (boards'
// pegs); the defaults are the hardest loss known and the levels its search keeps. Of each
// level a sample (the keys of 1 slice in 256, spread over it by their hash) is kept, and of
// that up to N positions (default 2000) go to the linear program, which says whether any
// weighted pagoda function at all prunes the position: the share it prunes is the most any
// set of them could prune. Its functions, pooled by side, are picked greedily (the one that
// prunes most of the level-weighted sample first), and the best 1, 4 and 16 are tested on the
// whole sample and timed as the search would test a child: each parent's sums once, then a
// child's sum as the parent's less its jump's weight.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "solve/exact.h"
#include "solve/hole_list.h"
#include "solve/pagoda_lp.h"
#include "solve/weighted_pagodas.h"

namespace {

using solve::Bits;
using solve::PagodaWeights;

constexpr std::size_t sample_slices = 4;  // of slice_count: one key in 256
constexpr std::array<std::size_t, 3> picks = {1, 4, 16};

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// What was kept of one level.
struct LevelSample {
    int board_pegs = 0;
    std::size_t size = 0;
    std::vector<Bits> positions;  // the side's own positions (complements on the backward side)
    std::size_t lp_tried = 0, lp_pruned = 0, lp_integral = 0;
    std::vector<Bits> lp_positions;  // those the program was run on
    double lp_seconds = 0;
};

// Every key of the level whose hash names one of the first sample_slices slices.
std::vector<Bits> sample_keys(const solve::Level& level, std::size_t threads) {
    std::vector<Bits> keys;
    if (!level.dense) {
        for (std::size_t s = 0; s < sample_slices; ++s)
            for (solve::Low low : level.slices[s]) keys.push_back(solve::key_at(s, low));
        return keys;
    }
    const auto pieces = level.dense->index().pieces(std::uint64_t{1} << 16);
    std::vector<std::vector<Bits>> picked(threads);
    std::atomic<std::size_t> next{0};
    solve::run_threads(threads, [&](std::size_t t) {
        for (std::size_t k = next++; k < pieces.size(); k = next++)
            level.dense->index().for_each_row(pieces[k], [&](const solve::DenseIndex::Row& row) {
                level.dense->for_each_in(row, [&](Bits key) {
                    if (solve::slice_of_mixed(solve::mix_key(key)) < sample_slices) picked[t].push_back(key);
                });
            });
    });
    for (const auto& p : picked) keys.insert(keys.end(), p.begin(), p.end());
    return keys;
}

// A pagoda function as the search tests it, and each jump's drop (what it takes from the sum).
struct FastPagoda : solve::WeightedPagoda {
    std::vector<int> drop;  // by jump
    FastPagoda(const PagodaWeights& w, Bits toward) : solve::WeightedPagoda(w, toward) {
        for (const solve::Jump& j : solve::geometry().jumps)
            drop.push_back(w[static_cast<std::size_t>(j.from)] + w[static_cast<std::size_t>(j.over)] -
                           w[static_cast<std::size_t>(j.to)]);
    }
};

bool passes_sets(Bits b, const solve::Reduction& r) {
    for (std::size_t k = 0; k < r.pagodas.size(); ++k)
        if (solve::peg_count(b & r.pagodas[k]) < r.need[k]) return false;
    return true;
}

// Whether position b is pruned by one of the functions (with any_image, every image must be).
bool pruned(Bits b, const std::vector<FastPagoda>& fs, const solve::Reduction& r) {
    const std::size_t images = r.any_image ? r.group.size() : 1;
    for (std::size_t k = 0; k < images; ++k) {
        const Bits im = solve::geometry().transform(r.group[k], b);
        bool out = false;
        for (const FastPagoda& f : fs) out |= f.sum(im) < f.target;
        if (!out) return false;
    }
    return true;
}

// The children of the sample's positions that pass the 0/1 sets, made and tested as the search
// would make them: gives the nanoseconds the test adds to a child, and the children it rejects.
struct Cost {
    std::size_t children = 0, rejected = 0;
    double added_ns_per_child = 0;
};
Cost test_cost(const std::vector<Bits>& positions, const std::vector<FastPagoda>& fs, const solve::Reduction& r) {
    const auto& jumps = solve::geometry().jumps;
    auto run = [&](bool test, std::size_t& children, std::size_t& rejected) {
        std::array<int, 16> slack{};
        const auto t0 = std::chrono::steady_clock::now();
        for (Bits b : positions) {
            if (test)
                for (std::size_t k = 0; k < fs.size(); ++k) slack[k] = fs[k].sum(b) - fs[k].target;
            for (std::size_t m = 0; m < jumps.size(); ++m) {
                if (!solve::can_jump(b, jumps[m])) continue;
                const Bits c = b ^ jumps[m].mask;
                if (!passes_sets(c, r)) continue;
                ++children;
                if (!test) continue;
                bool out = false;
                for (std::size_t k = 0; k < fs.size(); ++k) out |= slack[k] < fs[k].drop[m];
                rejected += out;
            }
        }
        return seconds_since(t0);
    };
    Cost cost;
    std::size_t base_children = 0, unused = 0;
    // The better of three runs each, so that the neighbours' load counts least.
    double base = 1e30, tested = 1e30;
    for (int i = 0; i < 3; ++i) {
        base_children = 0;
        base = std::min(base, run(false, base_children, unused));
        cost.children = cost.rejected = 0;
        tested = std::min(tested, run(true, cost.children, cost.rejected));
    }
    if (cost.children > 0) cost.added_ns_per_child = std::max(0.0, tested - base) * 1e9 / static_cast<double>(cost.children);
    return cost;
}

struct SideReport {
    const char* name;
    Bits from, toward;
    bool mirror;
    int stop_pegs;  // the boards' pegs of the side's last level
};

void measure_side(const SideReport& s, const std::vector<int>& group, std::size_t lp_count, std::size_t threads) {
    const solve::Reduction reduction = solve::side_reduction(s.from, s.toward, group, s.mirror);
    std::printf("\n%s side: %zu 0/1 pagoda sets, %zu symmetries%s\n", s.name, reduction.pagodas.size(), group.size(),
                reduction.any_image ? " (any image)" : "");
    solve::ExpandOptions options;
    options.threads = threads;
    options.release_parents = true;
    solve::MemoryBudget budget(std::size_t{8} << 30, threads);
    const int board_class = solve::position_class(s.mirror ? solve::all_holes & ~s.from : s.from);

    std::vector<LevelSample> samples;
    std::set<PagodaWeights> pool;
    solve::Level level = solve::Level::of(solve::key_for(s.from, reduction));
    int board_pegs = s.mirror ? solve::hole_count - solve::peg_count(s.from) : solve::peg_count(s.from);
    double growth = 4;
    const auto side_start = std::chrono::steady_clock::now();
    for (;;) {
        LevelSample ls;
        ls.board_pegs = board_pegs;
        ls.size = level.size();
        for (Bits key : sample_keys(level, threads)) ls.positions.push_back(solve::position_of(key, reduction));
        const std::size_t step = std::max<std::size_t>(1, ls.positions.size() / lp_count);
        const auto t0 = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < ls.positions.size() && ls.lp_tried < lp_count; i += step) {
            const Bits b = ls.positions[i];
            ls.lp_positions.push_back(b);
            ++ls.lp_tried;
            const solve::Separation sep = solve::separating_pagoda(b, s.toward);
            if (!sep.separable) continue;
            ++ls.lp_pruned;
            if (sep.weights) {
                ++ls.lp_integral;
                pool.insert(*sep.weights);
            }
        }
        ls.lp_seconds = seconds_since(t0);
        std::fprintf(stderr, "%s %d pegs: %zu positions, sample %zu, %zu of %zu pruned by some pagoda (%.1f s)\n",
                     s.name, board_pegs, ls.size, ls.positions.size(), ls.lp_pruned, ls.lp_tried, ls.lp_seconds);
        samples.push_back(std::move(ls));
        if (board_pegs == s.stop_pegs || level.size() == 0) break;
        board_pegs += s.mirror ? 1 : -1;
        const solve::DenseIndex index(board_pegs, board_class);
        const std::size_t parents = level.size();
        const bool dense = level.dense || solve::DenseSet::bytes_for(index) <=
                                              2 * sizeof(solve::Low) * static_cast<double>(parents) * growth;
        options.dense = dense ? &index : nullptr;
        level = solve::expand(level, reduction, options, budget);
        growth = parents > 0 ? std::max(0.05, static_cast<double>(level.size()) / static_cast<double>(parents)) : 1;
    }
    const double build_seconds = seconds_since(side_start);

    // Greedy picks from the pool on the program's positions, each weighted by its level's size.
    const std::vector<PagodaWeights> candidates(pool.begin(), pool.end());
    std::vector<FastPagoda> fast;
    for (const PagodaWeights& w : candidates) fast.emplace_back(w, s.toward);
    struct Point {
        Bits b;
        double weight;
        bool covered = false;
    };
    std::vector<Point> points;
    for (const LevelSample& ls : samples)
        for (Bits b : ls.lp_positions)
            points.push_back({b, static_cast<double>(ls.size) / static_cast<double>(ls.lp_tried)});
    std::vector<std::vector<std::uint32_t>> prunes(fast.size());  // function -> the points it prunes
    for (std::size_t f = 0; f < fast.size(); ++f)
        for (std::size_t i = 0; i < points.size(); ++i)
            if (pruned(points[i].b, {fast[f]}, reduction)) prunes[f].push_back(static_cast<std::uint32_t>(i));
    std::vector<std::size_t> chosen;
    while (chosen.size() < picks.back()) {
        double best = 0;
        std::size_t best_f = fast.size();
        for (std::size_t f = 0; f < fast.size(); ++f) {
            double gain = 0;
            for (std::uint32_t i : prunes[f])
                if (!points[i].covered) gain += points[i].weight;
            if (gain > best) best = gain, best_f = f;
        }
        if (best_f == fast.size()) break;
        chosen.push_back(best_f);
        for (std::uint32_t i : prunes[best_f]) points[i].covered = true;
    }

    std::printf("levels built in %.1f s on %zu threads; %zu distinct integral functions from the program\n",
                build_seconds, threads, candidates.size());
    std::printf("| pegs | positions | sample | any pagoda prunes (program) | best 1 | best 4 | best 16 | "
                "children (16) | rejected | ns a child (16) | rejected a ns |\n|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::size_t all = 0;
    double lp_all = 0;
    std::array<double, picks.size()> pick_all{};
    for (const LevelSample& ls : samples) {
        all += ls.size;
        const double lp_share = ls.lp_tried ? static_cast<double>(ls.lp_pruned) / static_cast<double>(ls.lp_tried) : 0;
        lp_all += lp_share * static_cast<double>(ls.size);
        std::printf("| %d | %zu | %zu | %.2f %% (%zu of %zu) |", ls.board_pegs, ls.size, ls.positions.size(),
                    100 * lp_share, ls.lp_pruned, ls.lp_tried);
        std::vector<FastPagoda> best;
        for (std::size_t p = 0; p < picks.size(); ++p) {
            while (best.size() < std::min(picks[p], chosen.size())) best.push_back(fast[chosen[best.size()]]);
            std::size_t n = 0;
            for (Bits b : ls.positions) n += !best.empty() && pruned(b, best, reduction);
            const double share = ls.positions.empty() ? 0 : static_cast<double>(n) / static_cast<double>(ls.positions.size());
            pick_all[p] += share * static_cast<double>(ls.size);
            std::printf(" %.2f %% |", 100 * share);
        }
        const Cost c = test_cost(ls.positions, best, reduction);
        const double rejected_per_ns =
            c.added_ns_per_child > 0 ? static_cast<double>(c.rejected) / static_cast<double>(c.children) / c.added_ns_per_child : 0;
        std::printf(" %zu | %.2f %% | %.2f | %.4f |\n", c.children,
                    c.children ? 100.0 * static_cast<double>(c.rejected) / static_cast<double>(c.children) : 0,
                    c.added_ns_per_child, rejected_per_ns);
    }
    std::printf("all %zu positions: any pagoda %.2f %%, best 1 %.2f %%, best 4 %.2f %%, best 16 %.2f %%\n", all,
                100 * lp_all / static_cast<double>(all), 100 * pick_all[0] / static_cast<double>(all),
                100 * pick_all[1] / static_cast<double>(all), 100 * pick_all[2] / static_cast<double>(all));
    for (std::size_t k = 0; k < std::min<std::size_t>(chosen.size(), 4); ++k) {
        std::printf("function %zu:", k + 1);
        for (int w : candidates[chosen[k]]) std::printf(" %d", w);
        std::printf(" (target %d)\n", fast[chosen[k]].target);
    }
}

[[noreturn]] void usage(const std::string& why) {
    std::fprintf(stderr,
                 "pagoda_power: %s\nusage: pagoda_power [--start HOLES] [--end HOLES] [--forward-to PEGS] "
                 "[--backward-to PEGS] [--lp N] [--threads N]\n",
                 why.c_str());
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    Bits start = 0, end = 0;
    std::string error;
    if (!solve::parse_hole_list("3-37", start, error) || !solve::parse_hole_list("1,24,26,28", end, error)) usage(error);
    int forward_to = 21, backward_to = 20;
    std::size_t lp_count = 2000, threads = std::min<std::size_t>(solve::worker_count(), 6);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) usage("missing value after " + arg);
        const std::string value = argv[++i];
        try {
            if (arg == "--start" || arg == "--end") {
                if (!solve::parse_hole_list(value, arg == "--start" ? start : end, error)) usage(error);
            } else if (arg == "--forward-to") {
                forward_to = std::stoi(value);
            } else if (arg == "--backward-to") {
                backward_to = std::stoi(value);
            } else if (arg == "--lp") {
                lp_count = std::max<std::size_t>(1, std::stoul(value));
            } else if (arg == "--threads") {
                threads = std::max<std::size_t>(1, std::stoul(value));
            } else {
                usage("unknown option " + arg);
            }
        } catch (const std::exception&) {
            usage("not a number: " + value);
        }
    }
    const int start_pegs = solve::peg_count(start), end_pegs = solve::peg_count(end);
    if (!(end_pegs <= backward_to && backward_to < forward_to && forward_to <= start_pegs))
        usage("the levels must run from the endgame's pegs up to --backward-to, below --forward-to, below the start's");
    const std::vector<int> fix_start = solve::stabilizer(start), fix_end = solve::stabilizer(end);
    const std::vector<int>& group = fix_start.size() >= fix_end.size() ? fix_start : fix_end;
    std::printf("start %s -> end %s\n", solve::hole_list_text(start).c_str(), solve::hole_list_text(end).c_str());
    measure_side({"forward", start, end, false, forward_to}, group, lp_count, threads);
    measure_side({"backward", solve::all_holes & ~end, solve::all_holes & ~start, true, backward_to}, group, lp_count,
                 threads);
    return 0;
}
