// SPDX-License-Identifier: MIT
// What a scripted headless run costs: 10,000 keys through the PC layer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstdio>
#include <fstream>

#include "pc/run.h"

namespace {

void write_script(const char* path, int keys) {
    std::ofstream out(path);
    for (int i = 0; i < keys; ++i) out << (i % 3 == 0 ? "<up>" : i % 3 == 1 ? "a" : "<wait:2>x");
}

void BM_ScriptedRun10000Keys(benchmark::State& state) {
    write_script("bench_keys.txt", 10000);
    setenv("PC_KEYS", "bench_keys.txt", 1);
    setenv("PC_DISPLAY", "headless", 1);
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    for (auto _ : state) {
        long keys = 0;
        pc::run(1, argv, "bench", [&](pc::Machine& m, const std::vector<std::string>&) {
            // A program that echoes each key into the text screen, as a game would.
            for (;;) {
                while (!m.key_waiting()) {
                }
                const pc::Key k = m.read_key();
                m.video.set_cursor(static_cast<int>(keys / 80 % 25), static_cast<int>(keys % 80));
                m.video.write_char(k.code ? k.code : k.scan, 0x1F);
                ++keys;
            }
        });
        benchmark::DoNotOptimize(keys);
    }
    std::remove("bench_keys.txt");
}
BENCHMARK(BM_ScriptedRun10000Keys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
