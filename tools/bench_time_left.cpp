// SPDX-License-Identifier: MIT
// How true tarnok-solve's "… to go" is: each problem solved as the program solves it, every
// progress report kept with its time, and the estimate the line would show set beside the time
// the search truly had left, at each tenth of the run.
//
//   bench/bench_time_left [--trace] [START END]...
//
// START and END are hole lists (1-18,20-37 19); without them, the hardest losses known of each
// kind and wins the exact search finds late. Run it under `taskset -c 0-1` for two cores.
// --trace prints every report too. The factor is estimate / truth: above 1 the line says too
// long. The estimate is shown only past the first second of the exact search.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "solve/hole_list.h"
#include "solve/run_control.h"
#include "solve/solver.h"
#include "solve/wording.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Case {
    const char* start;
    const char* end;
};

// Losses: the hardest known from each kind of start. Wins: found by the exact search late.
const Case hardest[] = {
    {"3-37", "1,24,26,28"},          {"1-11,13-37", "2,26,36"}, {"1-18,20-37", "2,10,21,24"},
    {"1-20,22-37", "2,12,16,18,26"}, {"1-20,22-37", "27,30"},   {"1-3,5-37", "13,18"},
};

struct Report {
    double seconds;  // since the solve began
    solve::SearchProgress progress;
};

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

const char* phase_name(solve::Phase p) {
    switch (p) {
        case solve::Phase::depth_first: return "depth-first";
        case solve::Phase::forward_level: return "forward";
        case solve::Phase::backward_level: return "backward";
        case solve::Phase::probe: return "probe";
        case solve::Phase::meeting_level: return "meeting";
    }
    return "";
}

// The problem solved once; a line of factors at each tenth, and the extremes over every report
// from the first tenth on.
void measure(solve::Bits start, solve::Bits end, bool trace, double& lowest, double& highest) {
    solve::SolveLimits limits;
    limits.memory_bytes = solve::default_memory_cap();
    std::vector<Report> reports;
    const double cpu_before = cpu_seconds();
    const auto t0 = Clock::now();
    auto since = [&] { return std::chrono::duration<double>(Clock::now() - t0).count(); };
    const solve::SolveResult r = solve::solve_board(start, end, limits, [&](const solve::SearchProgress& p) {
        reports.push_back({since(), p});
    });
    const double total = since();
    const double cpu = cpu_seconds() - cpu_before;
    std::printf("all but %s -> %s: %s, %.2f s, %.1f CPU s, %zu reports\n",
                solve::hole_list_text(solve::all_holes & ~start).c_str(), solve::hole_list_text(end).c_str(),
                r.winnable ? "win" : "loss", total, cpu, reports.size());
    // The exact search's clock starts at its first report, as the progress line's does.
    const auto exact = std::find_if(reports.begin(), reports.end(),
                                    [](const Report& x) { return x.progress.phase != solve::Phase::depth_first; });
    if (exact == reports.end()) return;
    const double exact_start = exact->seconds;
    auto estimate = [&](const Report& x) {
        return solve::time_left_seconds(x.progress.share_done, x.seconds - exact_start);
    };
    double low = 1e9, high = 0;
    for (auto it = exact; it != reports.end(); ++it) {
        const double left = total - it->seconds, guess = estimate(*it);
        if (trace)
            std::printf("  %7.3f s %-8s %2d pegs %12llu  share %.4f  estimate %7.2f  truth %7.2f\n", it->seconds,
                        phase_name(it->progress.phase), it->progress.pegs,
                        static_cast<unsigned long long>(it->progress.positions), it->progress.share_done, guess, left);
        if (it->seconds < total / 10 || guess < 0 || left <= 0) continue;
        low = std::min(low, guess / left);
        high = std::max(high, guess / left);
    }
    // At each tenth, what the line shows then: the estimate of the last report before it.
    std::printf("  at each tenth:");
    for (int k = 1; k <= 9; ++k) {
        const double at = total * k / 10;
        const auto last =
            std::find_if(reports.rbegin(), reports.rend(), [&](const Report& x) { return x.seconds <= at; });
        const double guess =
            last == reports.rend() || last->progress.phase == solve::Phase::depth_first ? -1 : estimate(*last);
        if (guess < 0)
            std::printf("    -");
        else
            std::printf(" %4.2f", guess / (total - at));
    }
    if (high > 0) {
        std::printf("; every report from the first tenth: %.2f to %.2f", low, high);
        lowest = std::min(lowest, low);
        highest = std::max(highest, high);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    bool trace = false;
    std::vector<Case> cases;
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "--trace") == 0) {
        trace = true;
        ++i;
    }
    for (; i + 1 < argc; i += 2) cases.push_back({argv[i], argv[i + 1]});
    if (i < argc) {
        std::fprintf(stderr, "usage: bench_time_left [--trace] [START END]...\n");
        return 2;
    }
    if (cases.empty()) cases.assign(std::begin(hardest), std::end(hardest));
    solve::geometry();
    double lowest = 1e9, highest = 0;
    for (const Case& c : cases) {
        solve::Bits start = 0, end = 0;
        std::string error;
        if (!solve::parse_hole_list(c.start, start, error) || !solve::parse_hole_list(c.end, end, error)) {
            std::fprintf(stderr, "bench_time_left: %s\n", error.c_str());
            return 2;
        }
        measure(start, end, trace, lowest, highest);
    }
    if (highest > 0) std::printf("all: %.2f to %.2f\n", lowest, highest);
    return 0;
}
