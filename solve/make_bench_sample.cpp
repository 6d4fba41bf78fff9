// SPDX-License-Identifier: MIT
// Writes the sample bench_solve times: for every class of solve::bench_classes() but the
// standard board's losses (make_bench_losses's table), 50 problems from a fixed seed.
//
//   build/bench/make_bench_sample > solve/bench_sample.inc
//   build/bench/make_bench_sample 4 5    # only those classes' rows
//   build/bench/make_bench_sample --losses 1-25,27,29-37 3
//
// The last prints every endgame of that many pegs that no quick test refuses from the start
// and no level from it holds, one a line in the order of their holes: the losses of one start,
// each proved by its levels (how bench_solve's examples of losses were found and checked).
//
// The wins are endgames played out from their start by random jumps. The losses are endgames
// no quick test refuses (drawn at random, or a played-out endgame with one peg moved within
// its position class) that no level from their start holds: every position the start reaches
// is built, level by level down to the endgames' size, under the symmetries that fix the
// start, so each loss is proved without the solver. A start's levels yield several losses
// (per_start of its class); the wide ones are bit sets, about 140 MiB each at the most, so a
// start no symmetry fixes (3.0 billion positions from one hole empty) takes under 300 MiB and
// 10 to 30 s on 8 cores. Class k is drawn with seed 28 + k: the same table on every run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "solve/hole_list.h"
#include "solve/run_control.h"
#include "solve/sample.h"
#include "solve/solver.h"

namespace {

// --losses START PEGS: status 2 for a start or a peg count that does not make sense.
int print_losses(const std::string& start_text, const std::string& pegs_text, const solve::SampleOptions& options) {
    solve::Bits start = 0;
    std::string error;
    if (!solve::parse_hole_list(start_text, start, error)) {
        std::fprintf(stderr, "make_bench_sample: the start: %s\n", error.c_str());
        return 2;
    }
    const int pegs = std::atoi(pegs_text.c_str());
    if (pegs_text.empty() || pegs_text.find_first_not_of("0123456789") != std::string::npos || pegs < 1 ||
        pegs >= solve::peg_count(start)) {
        std::fprintf(stderr, "make_bench_sample: the endgames' pegs must be 1 to %d, not \"%s\"\n",
                     solve::peg_count(start) - 1, pegs_text.c_str());
        return 2;
    }
    const solve::Reached reached(start, pegs, pegs, options);
    std::size_t allowed = 0, lost = 0;
    // Every board of `left` more pegs in the holes from `from` on, added to b.
    std::function<void(int, int, solve::Bits)> each = [&](int from, int left, solve::Bits b) {
        if (left == 0) {
            if (solve::quick_verdict(start, b) != solve::Reason::solved) return;
            ++allowed;
            if (reached.contains(b)) return;
            ++lost;
            std::printf("%s\n", solve::hole_list_text(b).c_str());
            return;
        }
        for (int h = from; h <= solve::hole_count - left; ++h) each(h + 1, left - 1, b | solve::hole_bit(h));
    };
    each(0, pegs, 0);
    std::fprintf(stderr, "from %s: %zu endgames of %d pegs the quick tests allow, %zu of them lost\n",
                 solve::hole_list_text(start).c_str(), allowed, pegs, lost);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr int per_class = 50;
    const auto t0 = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
    solve::SampleOptions options;
    options.memory_bytes = std::size_t{4} << 30;
    options.level_built = [&](solve::Bits start, int pegs, std::size_t positions) {
        std::fprintf(stderr, "%7.1f s  from %s: level of %d pegs, %zu positions\n", elapsed(),
                     solve::hole_list_text(start).c_str(), pegs, positions);
    };
    if (argc > 1 && std::string(argv[1]) == "--losses") {
        if (argc != 4) {
            std::fprintf(stderr, "make_bench_sample: --losses START PEGS\n");
            return 2;
        }
        try {
            return print_losses(argv[2], argv[3], options);
        } catch (const solve::OutOfMemory&) {
            std::fprintf(stderr, "make_bench_sample: the levels of the start need more than %zu MiB\n",
                         options.memory_bytes >> 20);
            return 1;
        }
    }
    std::printf(
        "// Made by make_bench_sample (seed 28 + the class's index): 50 problems of each class of\n"
        "// solve::bench_classes() but the first, as {class, start, endgame}; the wins played out from\n"
        "// their start, the losses proved by the full levels from their start. Do not edit.\n");
    const auto& classes = solve::bench_classes();
    for (std::size_t k = 0; k < classes.size(); ++k) {
        bool wanted = argc == 1;
        for (int i = 1; i < argc; ++i) wanted = wanted || std::atoi(argv[i]) == static_cast<int>(k);
        if (classes[k].loss_table || !wanted) continue;
        std::vector<solve::SampleProblem> problems;
        try {
            problems = solve::sample_problems(classes[k].sample_class, per_class, 28 + k, options);
        } catch (const solve::OutOfMemory&) {
            std::fprintf(stderr, "make_bench_sample: the levels of a start need more than %zu MiB\n",
                         options.memory_bytes >> 20);
            return 1;
        }
        std::fprintf(stderr, "%7.1f s  %s: %zu problems\n", elapsed(), classes[k].name.c_str(), problems.size());
        for (const solve::SampleProblem& p : problems)
            std::printf("{%zu, \"%s\", \"%s\"},\n", k, solve::hole_list_text(p.start).c_str(),
                        solve::hole_list_text(p.end).c_str());
        std::fflush(stdout);
    }
    return 0;
}
