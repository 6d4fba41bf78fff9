// SPDX-License-Identifier: MIT
// Writes the sample bench_solve times: for every class of solve::bench_classes() but the
// standard board's losses (make_bench_losses's table), 50 problems from a fixed seed.
//
//   build/bench/make_bench_sample > solve/bench_sample.inc
//
// The wins are endgames played out from their start by random jumps. The losses are endgames
// no quick test refuses (drawn at random, or a played-out endgame with one peg moved within
// its position class) for which the solver's exact search finds no win: its levels from both
// ends, which never meet, are the proof. Class k is drawn with seed 28 + k, so the table is
// the same on every run with the same solver; a solver that answers differently makes a
// different one, and bench_solve reports any verdict that differs from the table's.
#include <chrono>
#include <cstdio>
#include <string>

#include "solve/hole_list.h"
#include "solve/sample.h"

int main() {
    constexpr int per_class = 50;
    const auto t0 = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
    solve::SampleOptions options;
    options.solved = [&](solve::Bits start, solve::Bits end, bool winnable) {
        std::fprintf(stderr, "%7.1f s  %s -> %s: %s\n", elapsed(), solve::hole_list_text(start).c_str(),
                     solve::hole_list_text(end).c_str(), winnable ? "won" : "lost");
    };
    std::printf(
        "// Made by make_bench_sample (seed 28 + the class's index): 50 problems of each class of\n"
        "// solve::bench_classes() but the first, as {class, start, endgame}; the wins played out from\n"
        "// their start, the losses found so by the solver's exact search. Do not edit.\n");
    const auto& classes = solve::bench_classes();
    for (std::size_t k = 0; k < classes.size(); ++k) {
        if (classes[k].loss_table) continue;
        const auto problems = solve::sample_problems(classes[k].sample_class, per_class, 28 + k, options);
        std::fprintf(stderr, "%7.1f s  %s: %zu problems\n", elapsed(), classes[k].name.c_str(), problems.size());
        for (const solve::SampleProblem& p : problems)
            std::printf("{%zu, \"%s\", \"%s\"},\n", k, solve::hole_list_text(p.start).c_str(),
                        solve::hole_list_text(p.end).c_str());
        std::fflush(stdout);
    }
    return 0;
}
