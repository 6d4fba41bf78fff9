// SPDX-License-Identifier: MIT
// Benchmarks of tarnok-solve: each built-in problem, the hard problems of the standard board
// (losses the position classes allow, and long wins), a random sample of endgames of 2 to 8
// pegs, fifty endgames of 4 to 8 pegs the standard board never reaches, the full level
// count, and classes of fifty problems from every kind of start, wins and losses
// (bm_class, from solve/bench_losses.inc and solve/bench_sample.inc) and the slowest examples
// known (bm_example), each problem solved in a process of its own so that its resident memory
// is its own. Each hard case and each loss reports its peak memory.
//
//   bench/bench_solve --classes[=0,4] [--examples] [--limit=SECONDS] [--problems=N]
//
// runs the classes (and the examples) on their own: a line a problem, then a table.
#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "solve/hole_list.h"
#include "solve/run_control.h"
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
BENCHMARK(bm_builtin)
    ->DenseRange(0, static_cast<int>(solve::builtin_problems().size()) - 1)
    ->Unit(benchmark::kMillisecond);

// All of them in a row, as --builtin runs them.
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
BENCHMARK(bm_hard)
    ->DenseRange(0, static_cast<int>(hard_cases().size()) - 1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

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
// endgame, its time, the processor time and instructions it took (all its threads), and its
// resident memory at the most. CPU seconds and instructions say what the program costs even
// on a machine that others share.
struct ChildRun {
    enum Outcome { answered, out_of_memory, timed_out, failed } outcome = failed;
    bool winnable = false;
    bool replays = false;
    double seconds = 0;
    double cpu_seconds = 0;         // user and system, from the child's resource usage
    std::int64_t instructions = -1;  // retired in user space; -1 when the system counts none
    double peak_mib = 0;
};

// A counter of the instructions this process and the threads it starts from now on retire in
// user space (perf_event_open, as `perf stat` counts them); -1 when the system allows none
// (no such counter in a virtual machine, perf_event_paranoid above 2).
int open_instruction_counter() {
    perf_event_attr attr{};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof attr;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.inherit = 1;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    return static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
}

// What the counter holds: the threads that were joined are in it; -1 without a counter.
std::int64_t instructions_counted(int counter) {
    std::uint64_t n = 0;
    if (counter < 0 || read(counter, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return -1;
    return static_cast<std::int64_t>(n);
}

// With `limit_seconds`, the child is ended by an alarm once it has run that long.
ChildRun solve_in_child(Bits start, Bits end, unsigned limit_seconds = 0) {
    int fds[2];
    ChildRun run;
    if (pipe(fds) != 0) return run;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (limit_seconds > 0) alarm(limit_seconds);
        const int counter = open_instruction_counter();
        ChildRun got;
        try {
            const solve::SolveResult r = solve::solve_board(start, end);
            got.outcome = ChildRun::answered;
            got.winnable = r.winnable;
            Bits final_board = 0;
            got.replays = r.winnable && solve::replay(start, r.moves, final_board) && final_board == end;
        } catch (const solve::OutOfMemory&) {
            got.outcome = ChildRun::out_of_memory;
        }
        got.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        got.instructions = instructions_counted(counter);
        const bool written = write(fds[1], &got, sizeof got) == static_cast<ssize_t>(sizeof got);
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    if (pid > 0) {
        if (read(fds[0], &run, sizeof run) != static_cast<ssize_t>(sizeof run)) run = ChildRun{};
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        run.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
        auto seconds_of = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        run.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
            run.outcome = ChildRun::timed_out;
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
    }
    close(fds[0]);
    return run;
}

// The sample of every class but the standard board's losses, as make_bench_sample wrote it.
struct TableProblem {
    std::size_t class_index;
    const char* start;
    const char* end;
};
const TableProblem sample_table[] = {
#include "solve/bench_sample.inc"
};

// The problems of class k, at most `most` of them.
std::vector<solve::SampleProblem> class_problems(std::size_t k, std::size_t most) {
    std::vector<solve::SampleProblem> problems;
    if (solve::bench_classes()[k].loss_table) {
        for (const std::string& end : losses) problems.push_back({solve::standard_board(), holes(end.c_str())});
    } else {
        for (const TableProblem& p : sample_table)
            if (p.class_index == k) problems.push_back({holes(p.start), holes(p.end)});
    }
    if (problems.size() > most) problems.resize(most);
    return problems;
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

struct ProblemRun {
    solve::SampleProblem problem;
    ChildRun run;
    std::string text() const {
        return solve::hole_list_text(problem.start) + " -> " + solve::hole_list_text(problem.end);
    }
};

struct ClassRun {
    std::vector<ProblemRun> runs;
    std::vector<std::string> faults;  // wrong verdicts, wins that do not replay, no answer
    double median = 0, p90 = 0, slowest = 0, peak_mib = 0;
    double cpu_median = 0, cpu_p90 = 0, cpu_most = 0, cpu_all = 0;
    std::int64_t instructions_most = -1;  // -1: not counted
    std::size_t slowest_at = 0, costliest = 0;  // of runs: the most wall time, the most CPU seconds
};

// Each problem of class k in a process of its own, `most` of them at the most. `each` hears of
// every run as it ends.
ClassRun run_class(std::size_t k, std::size_t most, unsigned limit_seconds,
                   const std::function<void(const ProblemRun&)>& each = nullptr) {
    const solve::BenchClass& c = solve::bench_classes()[k];
    ClassRun out;
    std::vector<double> seconds, cpu;
    const std::vector<solve::SampleProblem> problems = class_problems(k, most);
    if (problems.empty()) out.faults.push_back("NO PROBLEMS: the table has none of " + c.name);
    for (const solve::SampleProblem& p : problems) {
        ProblemRun pr{p, solve_in_child(p.start, p.end, limit_seconds)};
        const ChildRun& r = pr.run;
        if (r.outcome == ChildRun::answered && r.winnable != c.winnable)
            out.faults.push_back(std::string("WRONG VERDICT: ") + (r.winnable ? "won " : "lost ") + pr.text());
        else if (r.outcome == ChildRun::answered && r.winnable && !r.replays)
            out.faults.push_back("A WIN THAT DOES NOT REPLAY: " + pr.text());
        else if (r.outcome == ChildRun::out_of_memory)
            out.faults.push_back("OUT OF MEMORY: " + pr.text());
        else if (r.outcome == ChildRun::failed)
            out.faults.push_back("NO ANSWER: " + pr.text());
        seconds.push_back(r.seconds);
        cpu.push_back(r.cpu_seconds);
        out.cpu_all += r.cpu_seconds;
        out.instructions_most = std::max(out.instructions_most, r.instructions);
        out.peak_mib = std::max(out.peak_mib, r.peak_mib);
        if (each) each(pr);
        out.runs.push_back(std::move(pr));
    }
    out.median = quantile(seconds, 0.5);
    out.p90 = quantile(seconds, 0.9);
    out.slowest = quantile(seconds, 1.0);
    out.cpu_median = quantile(cpu, 0.5);
    out.cpu_p90 = quantile(cpu, 0.9);
    out.cpu_most = quantile(cpu, 1.0);
    for (std::size_t i = 0; i < out.runs.size(); ++i) {
        if (out.runs[i].run.seconds > out.runs[out.slowest_at].run.seconds) out.slowest_at = i;
        if (out.runs[i].run.cpu_seconds > out.runs[out.costliest].run.cpu_seconds) out.costliest = i;
    }
    return out;
}

// Problems a class runs: BENCH_SOLVE_SAMPLE of them (all 50 unless told).
std::size_t sample_size() {
    const char* n = std::getenv("BENCH_SOLVE_SAMPLE");
    return n && std::atoi(n) > 0 ? static_cast<std::size_t>(std::atoi(n)) : 50;
}

// Each problem of a class on its own: the median, the 90th percentile and the slowest time, and
// the most resident memory. A verdict other than the class's, a win that does not replay or a
// problem left without an answer is an error, printed in full on standard error.
void bm_class(benchmark::State& state) {
    const std::size_t k = static_cast<std::size_t>(state.range(0));
    ClassRun c;
    for (auto _ : state) c = run_class(k, sample_size(), 0);
    state.SetLabel(solve::bench_classes()[k].name);
    for (const std::string& fault : c.faults) std::fprintf(stderr, "bm_class/%zu: %s\n", k, fault.c_str());
    if (!c.faults.empty()) {
        state.SkipWithError((std::to_string(c.faults.size()) + " problems went wrong: " + c.faults.front()).c_str());
        return;
    }
    state.counters["problems"] = static_cast<double>(c.runs.size());
    state.counters["median_s"] = c.median;
    state.counters["p90_s"] = c.p90;
    state.counters["slowest_s"] = c.slowest;
    state.counters["cpu_median_s"] = c.cpu_median;
    state.counters["cpu_most_s"] = c.cpu_most;
    if (!c.runs.empty()) state.SetLabel(solve::bench_classes()[k].name + "; costliest " + c.runs[c.costliest].text());
    state.counters["peak_MiB"] = c.peak_mib;
}
BENCHMARK(bm_class)
    ->DenseRange(0, static_cast<int>(solve::bench_classes().size()) - 1)
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The problems that once took longest, and the hardest losses known, with their verdicts.
struct Example {
    const char* start;
    const char* end;
    bool winnable;
};
const Example examples[] = {
    {"1-11,13-37", "2,26,36", false},
    {"1-11,13-37", "10,14,36", false},
    {"1-11,13-37", "2,10,14", false},
    {"1-8,10,11,13,15,17,19,21,22,25-32,34-36", "20,24", false},
    {"1-14,16-19,21,24-28,32-35,37", "5,31", false},
    {"1-18,20-37", "5,18,31", false},
    {"1-18,20-37", "6,29", true},
    {"3-37", "1,24,26,28", false},
    // A long win the depth-first search finds in moments, once it is not cut off mid-round.
    {"1-28,30-37", "14,33", true},
    // Three-peg losses from two holes empty, starts no symmetry fixes. The first three keep up
    // to 1.8 times the positions 3-37 -> 1,24,26,28 keeps (0.8 billion); the last fewer, but it
    // costs the most CPU, as all but 12 -> 2,26,36 does. Each is proved lost by the levels of
    // its start (make_bench_sample --losses START 3).
    {"1-25,27,29-37", "2,25,26", false},
    {"1-25,27,29-37", "10,14,25", false},
    {"1-25,27,29-37", "25,26,36", false},
    {"1-9,12-37", "2,26,36", false},
};

void bm_example(benchmark::State& state) {
    const Example& e = examples[state.range(0)];
    ChildRun r;
    for (auto _ : state) r = solve_in_child(holes(e.start), holes(e.end));
    state.SetLabel(std::string(e.start) + " -> " + e.end);
    if (r.outcome != ChildRun::answered || r.winnable != e.winnable || (r.winnable && !r.replays)) {
        std::fprintf(stderr, "bm_example: WRONG VERDICT or no answer: %s -> %s\n", e.start, e.end);
        state.SkipWithError("a wrong verdict");
        return;
    }
    state.counters["seconds"] = r.seconds;
    state.counters["cpu_s"] = r.cpu_seconds;
    if (r.instructions >= 0) state.counters["instructions"] = static_cast<double>(r.instructions);
    state.counters["peak_MiB"] = r.peak_mib;
}
BENCHMARK(bm_example)->DenseRange(0, std::size(examples) - 1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

std::string outcome_text(const ChildRun& r) {
    switch (r.outcome) {
        case ChildRun::answered: return r.winnable ? (r.replays ? "won" : "won, NOT REPLAYED") : "lost";
        case ChildRun::out_of_memory: return "OUT OF MEMORY";
        case ChildRun::timed_out: return "over the limit";
        case ChildRun::failed: break;
    }
    return "NO ANSWER";
}

std::string fixed(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// Instructions in billions ("12.3 G"), or "n/a" when they were not counted.
std::string instructions_text(std::int64_t n) {
    return n < 0 ? "n/a" : fixed(static_cast<double>(n) / 1e9, 1) + " G";
}

// The machine's load average over 1, 5 and 15 minutes.
std::string load_text() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3) return "unknown";
    return fixed(load[0], 1) + ", " + fixed(load[1], 1) + ", " + fixed(load[2], 1);
}

// bench_solve --classes[=K,K...] [--examples] [--limit=SECONDS] [--problems=N]: the classes
// (and the examples) without Google Benchmark: a line a problem as it ends, then a table of
// the classes. Status 1 when any verdict is wrong or any problem has no answer.
int plain_mode(int argc, char** argv) {
    std::vector<std::size_t> wanted;
    bool with_examples = false;
    unsigned limit = 0;
    std::size_t most = sample_size();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--classes") {
            for (std::size_t k = 0; k < solve::bench_classes().size(); ++k) wanted.push_back(k);
        } else if (a.rfind("--classes=", 0) == 0) {
            for (std::size_t at = 10; at < a.size();) {
                wanted.push_back(static_cast<std::size_t>(std::atoi(a.c_str() + at)));
                at = a.find(',', at);
                at = at == std::string::npos ? a.size() : at + 1;
            }
        } else if (a == "--examples") {
            with_examples = true;
        } else if (a.rfind("--limit=", 0) == 0) {
            limit = static_cast<unsigned>(std::atoi(a.c_str() + 8));
        } else if (a.rfind("--problems=", 0) == 0) {
            most = static_cast<std::size_t>(std::atoi(a.c_str() + 11));
        } else {
            std::fprintf(stderr, "bench_solve: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    int faults = 0;
    const std::string load_before = load_text();
    std::string table =
        "| class | problems | median | 90th percentile | slowest | CPU: median | 90th percentile | most | all | "
        "instructions, most | peak resident | verdicts |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const std::size_t k : wanted) {
        if (k >= solve::bench_classes().size()) {
            std::fprintf(stderr, "bench_solve: no class %zu\n", k);
            return 2;
        }
        const ClassRun c = run_class(k, most, limit, [&](const ProblemRun& pr) {
            std::printf("class %zu  %8.2f s  CPU %8.2f s  %9s instructions  %6.0f MiB  %-14s %s\n", k, pr.run.seconds,
                        pr.run.cpu_seconds, instructions_text(pr.run.instructions).c_str(), pr.run.peak_mib,
                        outcome_text(pr.run).c_str(), pr.text().c_str());
            std::fflush(stdout);
        });
        std::size_t over = 0;
        for (const ProblemRun& pr : c.runs) over += pr.run.outcome == ChildRun::timed_out ? 1 : 0;
        for (const std::string& fault : c.faults) std::printf("class %zu: %s\n", k, fault.c_str());
        faults += static_cast<int>(c.faults.size());
        const std::string verdicts = c.faults.empty() ? std::string("all ") + (solve::bench_classes()[k].winnable ? "wins" : "losses")
                                                      : std::to_string(c.faults.size()) + " WRONG";
        const std::string slowest = c.runs.empty() ? "" : " (" + c.runs[c.slowest_at].text() + ")";
        const std::string costliest = c.runs.empty() || c.costliest == c.slowest_at ? "" : " (" + c.runs[c.costliest].text() + ")";
        table += "| " + solve::bench_classes()[k].name + " | " + std::to_string(c.runs.size()) + " | " +
                 fixed(c.median, 2) + " s | " + fixed(c.p90, 2) + " s | " + fixed(c.slowest, 2) + " s" + slowest +
                 " | " + fixed(c.cpu_median, 2) + " s | " + fixed(c.cpu_p90, 2) + " s | " + fixed(c.cpu_most, 2) + " s" +
                 costliest + " | " + fixed(c.cpu_all, 1) + " s | " + instructions_text(c.instructions_most) + " | " +
                 fixed(c.peak_mib, 0) + " MiB | " + verdicts +
                 (over ? ", " + std::to_string(over) + " over " + std::to_string(limit) + " s" : "") + " |\n";
    }
    if (with_examples) {
        table += "\n| example | truth | time | CPU | instructions | peak resident | verdict |\n"
                 "|---|---|---|---|---|---|---|\n";
        for (const Example& e : examples) {
            const ChildRun r = solve_in_child(holes(e.start), holes(e.end), limit);
            const bool right = r.outcome == ChildRun::answered && r.winnable == e.winnable && (!r.winnable || r.replays);
            if (!right) ++faults;
            std::printf("example  %8.2f s  CPU %8.2f s  %9s instructions  %6.0f MiB  %-14s %s -> %s\n", r.seconds,
                        r.cpu_seconds, instructions_text(r.instructions).c_str(), r.peak_mib, outcome_text(r).c_str(),
                        e.start, e.end);
            std::fflush(stdout);
            table += std::string("| ") + e.start + " -> " + e.end + " | " + (e.winnable ? "win" : "no win") + " | " +
                     fixed(r.seconds, 2) + " s | " + fixed(r.cpu_seconds, 2) + " s | " + instructions_text(r.instructions) +
                     " | " + fixed(r.peak_mib, 0) + " MiB | " +
                     (right ? "right" : "WRONG: " + outcome_text(r)) + " |\n";
        }
    }
    std::printf("\n%s\nload average (1, 5, 15 min) before: %s; after: %s; %zu cores\n", table.c_str(),
                load_before.c_str(), load_text().c_str(), solve::worker_count());
    if (faults > 0) std::printf("\n%d PROBLEMS WENT WRONG: see above\n", faults);
    return faults > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--classes" || a.rfind("--classes=", 0) == 0 || a == "--examples") return plain_mode(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
