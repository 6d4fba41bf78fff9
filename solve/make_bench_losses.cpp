// SPDX-License-Identifier: MIT
// Writes the losses bench_solve times: endgames of 4 to 8 pegs that the position classes and
// the pagoda sets allow from the standard board, yet that no game from it ever reaches.
//
//   build/bench/make_bench_losses > solve/bench_losses.inc
//
// The truth comes from the levels themselves: every position the standard board reaches, up to
// the board's eight symmetries, level by level down to 4 pegs. A board of k pegs can be left
// exactly when its least image lies on the level of k pegs. Every endgame of each size is
// tried, in the order of its holes, so the table is the same on every run; of the losses of
// each size, ones evenly spread over that order are kept.
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "solve/levels.h"
#include "solve/problems.h"
#include "solve/solver.h"

namespace {

using solve::Bits;

constexpr int fewest = 4, most = 8;
// How many losses of each size go into the table; every one when there are fewer.
constexpr std::array<std::size_t, most + 1> wanted = {0, 0, 0, 0, 14, 14, 8, 7, 7};

std::string hole_list(Bits b) {
    std::string s;
    for (int i = 0; i < solve::hole_count; ++i)
        if (b & solve::hole_bit(i)) s += (s.empty() ? "" : ",") + std::to_string(i + 1);
    return s;
}

// Calls f with every board of `pegs` pegs, in the order of the subsets' bit patterns.
template <class F>
void each_board(int pegs, F&& f) {
    const Bits last = Bits{1} << solve::hole_count;
    for (Bits b = (Bits{1} << pegs) - 1; b < last;) {
        f(b);
        const Bits low = b & (~b + 1), ripple = b + low;  // the next pattern with as many bits
        b = ripple | (((b ^ ripple) >> 2) / low);
    }
}

}  // namespace

int main() {
    solve::Reduction all_symmetries;
    all_symmetries.group.clear();
    for (int g = 0; g < solve::symmetry_count; ++g) all_symmetries.group.push_back(g);
    solve::ExpandOptions options;
    options.threads = solve::worker_count();
    options.release_parents = true;
    solve::MemoryBudget budget(std::size_t{4} << 30, options.threads);

    const Bits standard = solve::standard_board();
    std::map<int, solve::Level> reached;  // peg count -> its level, for the sizes wanted
    solve::Level level = solve::Level::of(solve::canonical(standard, all_symmetries.group));
    for (int pegs = solve::peg_count(standard); pegs >= fewest; --pegs) {
        std::fprintf(stderr, "level of %d pegs: %zu positions\n", pegs, level.size());
        if (pegs <= most) {
            solve::Level copy = level;
            reached.emplace(pegs, std::move(copy));
        }
        if (pegs > fewest) level = solve::expand(level, all_symmetries, options, budget);
    }

    std::printf(
        "// Made by make_bench_losses: endgames the position classes and pagoda sets allow from the\n"
        "// standard board but that it never reaches, one per class of symmetric images. Do not edit.\n");
    for (int pegs = fewest; pegs <= most; ++pegs) {
        const solve::Level& on = reached.at(pegs);
        std::vector<Bits> losses;
        each_board(pegs, [&](Bits b) {
            if (solve::canonical(b, all_symmetries.group) != b) return;
            if (solve::quick_verdict(standard, b) != solve::Reason::solved) return;
            if (!on.contains(b)) losses.push_back(b);
        });
        const std::size_t keep = std::min(wanted[static_cast<std::size_t>(pegs)], losses.size());
        std::fprintf(stderr, "%d pegs: %zu losses the quick tests let through, %zu kept\n", pegs, losses.size(),
                     keep);
        for (std::size_t i = 0; i < keep; ++i)
            std::printf("\"%s\",\n", hole_list(losses[i * losses.size() / keep]).c_str());
    }
    return 0;
}
