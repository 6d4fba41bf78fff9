// Level by level, in parallel, each level made once: the parents are taken in chunks, every
// thread makes the children of its share of a chunk, and each child key goes to the thread that
// owns its slice of the key space, which sorts what it got and merges it into its sorted slice
// of the next level. Memory holds two levels and one chunk's children, however wide a level gets.
#include "solve/level_count.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <thread>

#include "solve/key_tables.h"  // hash_key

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
void run_threads(std::size_t threads, F&& work) {
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back([&, t] { work(t); });
  work(0);
  for (auto& th : pool) th.join();
}

// The thread that keeps a key.
std::size_t owner_of(Bits key, std::size_t threads) {
  return static_cast<std::size_t>(((hash_key(key) >> 40) * threads) >> 24);
}

// Sorts board keys (37 bits) in three passes of 13 bits: linear, and several times quicker
// than a comparison sort on the millions of keys a chunk brings.
void radix_sort(std::vector<Bits>& keys, std::vector<Bits>& scratch) {
  constexpr int digit_bits = 13;
  constexpr std::size_t digits = std::size_t{1} << digit_bits;
  scratch.resize(keys.size());
  std::vector<std::size_t> count(digits);
  for (int shift = 0; shift < hole_count; shift += digit_bits) {
    std::fill(count.begin(), count.end(), 0);
    for (Bits k : keys) ++count[(k >> shift) & (digits - 1)];
    std::size_t at = 0;
    for (auto& c : count) {
      const std::size_t n = c;
      c = at;
      at += n;
    }
    for (Bits k : keys) scratch[count[(k >> shift) & (digits - 1)]++] = k;
    keys.swap(scratch);
  }
}

}  // namespace

std::vector<std::uint64_t> count_levels(Bits start, const CountLimits& limits, const CountProgressFn& progress) {
  const Geometry& geo = geometry();
  const Tables tables = make_tables();
  std::size_t threads = limits.threads > 0 ? static_cast<std::size_t>(limits.threads) : std::thread::hardware_concurrency();
  if (threads < 1) threads = 1;

  std::vector<int> all_symmetries;
  for (int g = 0; g < symmetry_count; ++g) all_symmetries.push_back(g);
  // A level is kept as the slices its threads made; each slice is sorted, without repeats.
  std::vector<std::vector<Bits>> level{{canonical(start & all_holes, all_symmetries)}};
  std::vector<std::uint64_t> counts;
  double children_per_parent = 12;  // as last seen, to size the chunks

  // buffers[t][d]: keys made by thread t for thread d, one chunk at a time.
  std::vector<std::vector<std::vector<Bits>>> buffers(threads, std::vector<std::vector<Bits>>(threads));
  for (int jumps = 0;; ++jumps) {
    std::size_t parents = 0;
    for (const auto& slice : level) parents += slice.size();
    if (parents == 0) break;
    counts.push_back(parents);
    if (jumps == limits.most_jumps) break;

    std::vector<std::vector<Bits>> next(threads);
    const auto chunk = std::max<std::size_t>(
        threads, static_cast<std::size_t>(static_cast<double>(limits.pass_entries) / children_per_parent));
    std::vector<std::uint64_t> made(threads, 0);
    for (auto& from : level) {
      for (std::size_t begin = 0; begin < from.size(); begin += chunk) {
        const std::size_t end = std::min(from.size(), begin + chunk);
        run_threads(threads, [&](std::size_t t) {
          const std::size_t first = begin + (end - begin) * t / threads;
          const std::size_t last = begin + (end - begin) * (t + 1) / threads;
          auto& out = buffers[t];
          std::uint64_t made_here = 0;  // counted locally: neighbouring counters share a cache line
          std::array<Bits, symmetry_count> im{};
          for (std::size_t i = first; i < last; ++i) {
            const Bits b = from[i];
            for (int g = 0; g < symmetry_count; ++g) im[g] = geo.transform(g, b);
            for (std::size_t m = 0; m < tables.jumps.size(); ++m) {
              if (!can_jump(b, tables.jumps[m])) continue;
              const auto& jm = tables.images[m];
              Bits key = im[0] ^ jm[0];
              for (int g = 1; g < symmetry_count; ++g) key = std::min(key, im[g] ^ jm[g]);
              out[owner_of(key, threads)].push_back(key);
              ++made_here;
            }
          }
          made[t] += made_here;
        });
        run_threads(threads, [&](std::size_t d) {
          std::vector<Bits> got;
          std::size_t total = 0;
          for (std::size_t t = 0; t < threads; ++t) total += buffers[t][d].size();
          got.reserve(total);
          for (std::size_t t = 0; t < threads; ++t) {
            got.insert(got.end(), buffers[t][d].begin(), buffers[t][d].end());
            buffers[t][d].clear();
          }
          std::vector<Bits> scratch;
          radix_sort(got, scratch);
          got.erase(std::unique(got.begin(), got.end()), got.end());
          std::vector<Bits> merged;
          merged.reserve(next[d].size() + got.size());
          std::set_union(next[d].begin(), next[d].end(), got.begin(), got.end(), std::back_inserter(merged));
          next[d].swap(merged);
        });
        if (progress) {
          std::uint64_t found = 0;
          for (const auto& slice : next) found += slice.size();
          progress(jumps + 1, found);
        }
      }
      std::vector<Bits>().swap(from);  // done with these parents
    }
    std::uint64_t children = 0;
    for (auto m : made) children += m;
    children_per_parent = std::max(1.0, static_cast<double>(children) / static_cast<double>(parents));
    level.swap(next);
  }
  return counts;
}

}  // namespace solve
