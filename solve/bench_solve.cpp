// SPDX-License-Identifier: MIT
// Benchmarks of tarnok-solve: each built-in problem, the hard problems of the standard board
// (losses the position classes allow, and long wins), a random sample of endgames of 2 to 8
// pegs, fifty endgames of 4 to 8 pegs the standard board never reaches, the full level
// count, and classes of problems from every kind of start (bm_class), each problem solved in
// a process of its own so that its resident memory is its own. Each hard case and each loss
// reports its peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "solve/hole_list.h"
#include "solve/level_count.h"
#include "solve/problems.h"
#include "solve/sample.h"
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
    for (auto _ : state) {}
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

// One problem solved in a child process: its verdict, whether a win replays onto the
// endgame, its time and its resident memory at the most.
struct ChildRun {
    bool ok = false;  // the child ran to its answer
    bool winnable = false;
    bool replays = false;
    double seconds = 0;
    double peak_mib = 0;
};

ChildRun solve_in_child(Bits start, Bits end) {
    int fds[2];
    ChildRun run;
    if (pipe(fds) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const auto t0 = std::chrono::steady_clock::now();
        const solve::SolveResult r = solve::solve_board(start, end);
        ChildRun got;
        got.ok = true;
        got.winnable = r.winnable;
        got.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        Bits final_board = 0;
        got.replays = r.winnable && solve::replay(start, r.moves, final_board) && final_board == end;
        const bool written = write(fds[1], &got, sizeof got) == static_cast<ssize_t>(sizeof got);
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    if (pid > 0) {
        if (read(fds[0], &run, sizeof run) != static_cast<ssize_t>(sizeof run)) run.ok = false;
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        run.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    close(fds[0]);
    return run;
}

// "1-18,20-37": the holes with pegs, runs as ranges.
std::string holes_text(Bits b) {
    std::string s;
    for (int i = 0; i < solve::hole_count; ++i) {
        if (!(b & solve::hole_bit(i))) continue;
        int last = i;
        while (last + 1 < solve::hole_count && (b & solve::hole_bit(last + 1))) ++last;
        s += (s.empty() ? "" : ",") + std::to_string(i + 1);
        if (last > i) s += (last == i + 1 ? "," : "-") + std::to_string(last + 1);
        i = last;
    }
    return s;
}

// The classes: starts of every kind with endgames played out from them (wins) or drawn among
// those no quick test refuses (mostly losses); the standard board's losses are the table's.
struct ProblemClass {
    const char* name;
    solve::SampleClass sample_class;
    bool table_losses = false;
};

const std::vector<ProblemClass>& problem_classes() {
    using solve::EndKind;
    using solve::StartKind;
    static const std::vector<ProblemClass> classes = {
        {"standard board -> losses of 4 to 8 pegs (table)", {}, true},
        {"standard board -> played out, 2 to 8 pegs", {StartKind::standard, EndKind::played_out}},
        {"random 20-30-peg board -> drawn, 2 to 8 pegs", {StartKind::random_board, EndKind::drawn}},
        {"random 20-30-peg board -> played out, 2 to 8 pegs", {StartKind::random_board, EndKind::played_out}},
        {"one hole empty, not the centre -> drawn, 1 to 8 pegs",
         {StartKind::one_hole_empty, EndKind::drawn, 20, 30, 1, 8}},
        {"one hole empty, not the centre -> played out, 2 to 8 pegs", {StartKind::one_hole_empty, EndKind::played_out}},
    };
    return classes;
}

// Problems a class runs: BENCH_SOLVE_SAMPLE of them (50 unless told).
int sample_size() {
    const char* n = std::getenv("BENCH_SOLVE_SAMPLE");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 50;
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

// Each problem of a class on its own; per verdict the median, the 90th percentile and the
// slowest time, and the most resident memory. A played-out endgame that is not won, or a win
// that does not replay, is an error.
void bm_class(benchmark::State& state) {
    const ProblemClass& c = problem_classes()[static_cast<std::size_t>(state.range(0))];
    std::vector<solve::SampleProblem> problems;
    if (c.table_losses) {
        for (const std::string& end : losses) problems.push_back({solve::standard_board(), holes(end.c_str())});
        problems.resize(std::min<std::size_t>(problems.size(), static_cast<std::size_t>(sample_size())));
    } else {
        problems = solve::sample_problems(c.sample_class, sample_size(), 28 + static_cast<std::uint64_t>(state.range(0)));
    }
    std::vector<double> won, lost;
    double peak = 0, slowest = 0;
    std::string slowest_problem;
    for (auto _ : state) {
        for (const solve::SampleProblem& p : problems) {
            const ChildRun r = solve_in_child(p.start, p.end);
            const std::string text = holes_text(p.start) + " -> " + holes_text(p.end);
            if (!r.ok) {
                state.SkipWithError(("no answer for " + text).c_str());
                return;
            }
            if (r.winnable && !r.replays) {
                state.SkipWithError(("a win that does not replay: " + text).c_str());
                return;
            }
            if (!r.winnable && (c.sample_class.end == solve::EndKind::played_out && !c.table_losses)) {
                state.SkipWithError(("a played-out endgame called lost: " + text).c_str());
                return;
            }
            if (c.table_losses && r.winnable) {
                state.SkipWithError(("a table loss called won: " + text).c_str());
                return;
            }
            (r.winnable ? won : lost).push_back(r.seconds);
            peak = std::max(peak, r.peak_mib);
            if (r.seconds > slowest) {
                slowest = r.seconds;
                slowest_problem = text;
            }
        }
    }
    state.SetLabel(std::string(c.name) + "; slowest " + slowest_problem);
    state.counters["wins"] = static_cast<double>(won.size());
    state.counters["losses"] = static_cast<double>(lost.size());
    for (const auto& [tag, times] : {std::pair{"win", &won}, std::pair{"loss", &lost}}) {
        if (times->empty()) continue;
        state.counters[std::string(tag) + "_median_s"] = quantile(*times, 0.5);
        state.counters[std::string(tag) + "_p90_s"] = quantile(*times, 0.9);
        state.counters[std::string(tag) + "_slowest_s"] = quantile(*times, 1.0);
    }
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(bm_class)->DenseRange(0, 5)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The problems that once took longest: starts no symmetry fixes, with their verdicts.
void bm_example(benchmark::State& state) {
    struct Example {
        const char* start;
        const char* end;
        bool winnable;
    };
    static const Example examples[] = {
        {"1-11,13-37", "2,26,36", false},
        {"1-11,13-37", "10,14,36", false},
        {"1-11,13-37", "2,10,14", false},
        {"1-8,10,11,13,15,17,19,21,22,25-32,34-36", "20,24", false},
        {"1-14,16-19,21,24-28,32-35,37", "5,31", false},
        {"1-18,20-37", "5,18,31", false},
        {"1-18,20-37", "6,29", true},
        {"3-37", "1,24,26,28", false},
    };
    const Example& e = examples[state.range(0)];
    ChildRun r;
    for (auto _ : state) r = solve_in_child(holes(e.start), holes(e.end));
    state.SetLabel(std::string(e.start) + " -> " + e.end);
    if (!r.ok || r.winnable != e.winnable || (r.winnable && !r.replays)) {
        state.SkipWithError("a wrong verdict");
        return;
    }
    state.counters["seconds"] = r.seconds;
    state.counters["peak_MiB"] = r.peak_mib;
}
BENCHMARK(bm_example)->DenseRange(0, 7)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
