// Benchmarks of tarnok-solve: each built-in problem on its own, and the full level count.
#include <benchmark/benchmark.h>

#include "solve/level_count.h"
#include "solve/problems.h"
#include "solve/solver.h"

namespace {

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
