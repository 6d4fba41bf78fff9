// SPDX-License-Identifier: MIT
// Writes the sample bench_solve times: for every class of solve::bench_classes() but the
// standard board's losses (make_bench_losses's table), 50 problems from a fixed seed.
//
//   build/bench/make_bench_sample > solve/bench_sample.inc
//   build/bench/make_bench_sample 4 5    # only those classes' rows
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
#include <string>

#include "solve/hole_list.h"
#include "solve/run_control.h"
#include "solve/sample.h"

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
