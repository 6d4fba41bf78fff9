// Level by level, in parallel: each pass keeps the children whose key falls in one slice of the
// key space, so memory stays bounded however wide a level gets, and each thread sorts its own keys.
#include "solve/level_count.h"

#include <algorithm>
#include <array>
#include <thread>

#include "solve/key_tables.h"

namespace solve {

namespace {

struct Tables {
  std::vector<Jump> jumps;
  std::vector<std::array<Bits, symmetry_count>> images;  // each jump's mask under each symmetry
};

Tables make_tables() {
  const Geometry& geo = geometry();
  Tables t;
  t.jumps = geo.jumps;
  for (const Jump& j : t.jumps) {
    std::array<Bits, symmetry_count> im{};
    for (int g = 0; g < symmetry_count; ++g) im[g] = geo.transform(g, j.mask);
    t.images.push_back(im);
  }
  return t;
}

template <class F>
void run_threads(int threads, F&& work) {
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back([&, t] { work(t); });
  work(0);
  for (auto& th : pool) th.join();
}

}  // namespace

std::vector<std::uint64_t> count_levels(Bits start, const CountLimits& limits, const CountProgressFn& progress) {
  const Geometry& geo = geometry();
  const Tables tables = make_tables();
  int threads = limits.threads > 0 ? limits.threads : static_cast<int>(std::thread::hardware_concurrency());
  if (threads < 1) threads = 1;
  const auto slices = static_cast<std::size_t>(threads);

  std::vector<int> all_symmetries;
  for (int g = 0; g < symmetry_count; ++g) all_symmetries.push_back(g);
  std::vector<Bits> level{canonical(start & all_holes, all_symmetries)};
  std::vector<std::uint64_t> counts;
  double children_per_position = 16;

  for (int jumps = 0; !level.empty(); ++jumps) {
    counts.push_back(level.size());
    if (jumps == limits.most_jumps) break;
    const double expected = static_cast<double>(level.size()) * children_per_position * 1.2;
    const std::size_t passes = std::max<std::size_t>(1, static_cast<std::size_t>(expected / limits.pass_entries) + 1);

    std::vector<Bits> next;
    std::uint64_t children = 0;
    for (std::size_t pass = 0; pass < passes; ++pass) {
      // local[t][d]: keys made by thread t that thread d will sort.
      std::vector<std::vector<std::vector<Bits>>> local(slices, std::vector<std::vector<Bits>>(slices));
      std::vector<std::uint64_t> made(slices, 0);
      run_threads(threads, [&](int t) {
        const std::size_t first = level.size() * t / slices, last = level.size() * (t + 1) / slices;
        auto& out = local[t];
        std::array<Bits, symmetry_count> im{};
        for (std::size_t i = first; i < last; ++i) {
          const Bits b = level[i];
          for (int g = 0; g < symmetry_count; ++g) im[g] = geo.transform(g, b);
          for (std::size_t m = 0; m < tables.jumps.size(); ++m) {
            if (!can_jump(b, tables.jumps[m])) continue;
            const auto& jm = tables.images[m];
            Bits key = im[0] ^ jm[0];
            for (int g = 1; g < symmetry_count; ++g) key = std::min(key, im[g] ^ jm[g]);
            ++made[t];
            const std::size_t h = hash_key(key);
            if (h % passes != pass) continue;
            out[(h / passes) % slices].push_back(key);
          }
        }
      });
      std::vector<std::vector<Bits>> sorted(slices);
      run_threads(threads, [&](int d) {
        std::size_t total = 0;
        for (std::size_t t = 0; t < slices; ++t) total += local[t][d].size();
        auto& keys = sorted[d];
        keys.reserve(total);
        for (std::size_t t = 0; t < slices; ++t) {
          keys.insert(keys.end(), local[t][d].begin(), local[t][d].end());
          std::vector<Bits>().swap(local[t][d]);
        }
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
      });
      for (auto& keys : sorted) {
        next.insert(next.end(), keys.begin(), keys.end());
        std::vector<Bits>().swap(keys);
      }
      if (pass == 0)
        for (auto m : made) children += m;
      if (progress) progress(jumps + 1, next.size());
    }
    children_per_position = level.empty() ? 16 : static_cast<double>(children) / static_cast<double>(level.size());
    level.swap(next);
  }
  return counts;
}

}  // namespace solve
