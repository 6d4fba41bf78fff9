// Benchmarks of tarnok-solve: each built-in problem, the hard problems of the standard board
// (losses the position classes allow, and long wins), a random sample of endgames of 2 to 8
// pegs, fifty endgames of 4 to 8 pegs the standard board never reaches, and the full level
// count. Each hard case and each loss reports its peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "solve/hole_list.h"
#include "solve/level_count.h"
#include "solve/problems.h"
#include "solve/solver.h"

namespace {

using solve::Bits;

constexpr double mib = 1024.0 * 1024.0;

void bm_builtin(benchmark::State& state) {
    const solve::Problem& p = solve::builtin_problems()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(p.name);
    solve::geometry();
    std::uint64_t positions = 0;
    for (auto _ : state) {
        const solve::SolveResult r = solve::solve_board(p.start, p.end);
        positions = r.positions;
        benchmark::DoNotOptimize(r.winnable);
    }
    state.counters["positions"] = static_cast<double>(positions);
}
BENCHMARK(bm_builtin)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// All seven in a row, as --builtin runs them.
void bm_all_builtins(benchmark::State& state) {
    solve::geometry();
    for (auto _ : state)
        for (const solve::Problem& p : solve::builtin_problems())
            benchmark::DoNotOptimize(solve::solve_board(p.start, p.end).winnable);
}
BENCHMARK(bm_all_builtins)->Unit(benchmark::kMillisecond);

Bits holes(const char* list) {
    Bits b = 0;
    std::string error;
    solve::parse_hole_list(list, b, error);
    return b;
}

// A 26-peg board drawn at random, then a five-peg endgame in its position class that no
// quick test refuses, also drawn at random (fixed seeds).
std::pair<Bits, Bits> random_26_peg_problem() {
    std::mt19937_64 rng(26);
    auto random_board = [&](int pegs) {
        Bits b = 0;
        while (solve::peg_count(b) < pegs) b |= Bits{1} << (rng() % solve::hole_count);
        return b;
    };
    const Bits start = random_board(26);
    while (true) {
        const Bits end = random_board(5);
        if (solve::quick_verdict(start, end) == solve::Reason::solved) return {start, end};
    }
}

struct HardCase {
    const char* name;
    Bits start, end;
};

const std::vector<HardCase>& hard_cases() {
    static const std::vector<HardCase> cases = [] {
        const Bits standard = solve::standard_board();
        std::vector<HardCase> c = {
            {"standard -> 10,12,14 (no win)", standard, holes("10,12,14")},
            {"standard -> 16,10,24,18 (no win)", standard, holes("10,16,18,24")},
            {"standard -> 5,6,7 (win)", standard, holes("5-7")},
            {"standard -> 16,18,20 (win)", standard, holes("16,18,20")},
        };
        const auto [start, end] = random_26_peg_problem();
        c.push_back({"random 26 pegs -> 5 pegs", start, end});
        return c;
    }();
    return cases;
}

void bm_hard(benchmark::State& state) {
    const HardCase& c = hard_cases()[static_cast<std::size_t>(state.range(0))];
    solve::SolveResult r;
    for (auto _ : state) r = solve::solve_board(c.start, c.end);
    state.SetLabel(std::string(c.name) + (r.winnable ? ": won" : ": no win"));
    state.counters["positions"] = static_cast<double>(r.positions);
    state.counters["peak_MiB"] = static_cast<double>(r.peak_bytes) / mib;
}
BENCHMARK(bm_hard)->DenseRange(0, 4)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// About a hundred problems of the standard board with endgames of 2 to 8 pegs: half played out
// by random jumps, half drawn at random among the endgames no quick test refuses. Both halves
// are nearly all wins (the losses are bm_loss's). Reports the slowest, the median and the most
// memory.
void bm_sample(benchmark::State& state) {
    std::mt19937_64 rng(100);
    const Bits standard = solve::standard_board();
    const std::vector<solve::Jump>& jumps = solve::geometry().jumps;
    std::vector<std::pair<Bits, Bits>> problems;
    // One peg is never left from the standard board (the position classes refuse every hole),
    // so the endgames have 2 to 8; two pegs are seldom reached by random jumps, and an
    // endgame that does not turn up in many tries is left out.
    constexpr int tries = 200000;
    for (int i = 0; i < 50; ++i) {
        const int pegs = 2 + i % 7;
        // Played out: random jumps until `pegs` pegs are left, again from the start when stuck.
        Bits b = standard;
        for (int t = 0; t < tries && solve::peg_count(b) > pegs;) {
            std::vector<const solve::Jump*> legal;
            for (const solve::Jump& j : jumps)
                if (solve::can_jump(b, j)) legal.push_back(&j);
            if (legal.empty()) {
                b = standard;
                ++t;
            } else {
                b ^= legal[rng() % legal.size()]->mask;
            }
        }
        if (solve::peg_count(b) == pegs) problems.push_back({standard, b});
        for (int t = 0; t < tries; ++t) {
            Bits end = 0;
            while (solve::peg_count(end) < pegs) end |= Bits{1} << (rng() % solve::hole_count);
            if (solve::quick_verdict(standard, end) == solve::Reason::solved) {
                problems.push_back({standard, end});
                break;
            }
        }
    }
    std::vector<double> seconds;
    std::size_t peak = 0;
    int wins = 0;
    for (auto _ : state) {
        for (const auto& [start, end] : problems) {
            const auto t0 = std::chrono::steady_clock::now();
            const solve::SolveResult r = solve::solve_board(start, end);
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            peak = std::max(peak, r.peak_bytes);
            wins += r.winnable ? 1 : 0;
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["problems"] = static_cast<double>(problems.size());
    state.counters["wins"] = wins;
    state.counters["median_s"] = seconds[seconds.size() / 2];
    state.counters["slowest_s"] = seconds.back();
    state.counters["peak_MiB"] = static_cast<double>(peak) / mib;
}
BENCHMARK(bm_sample)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Endgames of 4 to 8 pegs that no quick test refuses from the standard board but that it never
// reaches, one of each class of symmetric images, as make_bench_losses found them in the
// levels of the standard board. Each is timed on its own; a win is a wrong verdict.
const std::vector<std::string> losses = {
#include "solve/bench_losses.inc"
};

struct LossTime {
    std::string holes;
    double seconds = 0;
};
std::vector<LossTime> loss_times;  // of the losses run so far, for bm_losses

void bm_loss(benchmark::State& state) {
    const std::string& end = losses[static_cast<std::size_t>(state.range(0))];
    const Bits standard = solve::standard_board();
    solve::SolveResult r;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        r = solve::solve_board(standard, holes(end.c_str()));
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.SetLabel(end);
    if (r.winnable) {
        state.SkipWithError(("won " + end + ": the standard board never reaches it").c_str());
        return;
    }
    loss_times.push_back({end, seconds});
    state.counters["positions"] = static_cast<double>(r.positions);
    state.counters["peak_MiB"] = static_cast<double>(r.peak_bytes) / mib;
}
BENCHMARK(bm_loss)
    ->DenseRange(0, static_cast<int>(losses.size()) - 1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// The median and the slowest of the losses bm_loss ran before it.
void bm_losses(benchmark::State& state) {
    for (auto _ : state) {
    }
    if (loss_times.empty()) {
        state.SkipWithError("no loss was run: run bm_loss first");
        return;
    }
    std::vector<LossTime> sorted = loss_times;
    std::sort(sorted.begin(), sorted.end(), [](const LossTime& a, const LossTime& b) { return a.seconds < b.seconds; });
    state.SetLabel("slowest " + sorted.back().holes);
    state.counters["losses"] = static_cast<double>(sorted.size());
    state.counters["median_s"] = sorted[sorted.size() / 2].seconds;
    state.counters["slowest_s"] = sorted.back().seconds;
}
BENCHMARK(bm_losses)->Iterations(1);

// Every level from the standard board, on all cores.
void bm_count_standard(benchmark::State& state) {
    std::uint64_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (auto n : solve::count_levels(solve::standard_board())) total += n;
    }
    state.counters["total"] = static_cast<double>(total);
}
BENCHMARK(bm_count_standard)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
