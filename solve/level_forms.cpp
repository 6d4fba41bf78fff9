// SPDX-License-Identifier: MIT
// A bit set becomes slices in three passes over it: each run of rows counts what it sends to
// each slice, then writes its keys at its own place in each slice, and each slice is sorted;
// so the memory is the two forms and nothing else, and no thread waits on another's writes.
#include "solve/level_forms.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace solve {

namespace {

// Runs work(k) for k = 0 .. n - 1 on `threads` threads, each taking the next k left, and
// checks the stop flag before each.
template <class F>
void for_each_shared(std::size_t n, std::size_t threads, const std::atomic<bool>* cancel, F&& work) {
    std::atomic<std::size_t> next{0};
    run_threads(std::max<std::size_t>(1, std::min(threads, n)), [&](std::size_t) {
        for (std::size_t k = next++; k < n; k = next++) {
            check_stop(cancel);
            work(k);
        }
    });
}

}  // namespace

Level as_keys(const Level& dense, std::size_t threads, const std::atomic<bool>* cancel) {
    const DenseSet& set = *dense.dense;
    const std::vector<DenseIndex::Piece> pieces = set.index().pieces(std::uint64_t{1} << 16);
    // A few runs of pieces a thread, so that threads that finish early take another.
    const std::size_t runs = std::min(pieces.size(), std::max<std::size_t>(1, threads) * 4);
    // A set that holds every image of its positions gives each position's key alone.
    const std::vector<int>& images = dense.images;
    auto for_each_key = [&](std::size_t run, auto&& f) {
        auto key_alone = [&](Bits board) {
            if (images.size() < 2 || canonical(board, images) == board) f(board);
        };
        for (std::size_t p = pieces.size() * run / runs; p < pieces.size() * (run + 1) / runs; ++p)
            set.index().for_each_row(pieces[p], [&](const DenseIndex::Row& row) { set.for_each_in(row, key_alone); });
    };
    // at[run * slice_count + s]: first the keys the run sends to slice s, then where in it they go.
    std::vector<std::size_t> at(runs * slice_count);
    for_each_shared(runs, threads, cancel, [&](std::size_t run) {
        std::size_t* count = &at[run * slice_count];
        for_each_key(run, [&](Bits key) { ++count[slice_of_mixed(mix_key(key))]; });
    });
    Level level;
    for_each_shared(slice_count, threads, cancel, [&](std::size_t s) {
        std::size_t total = 0;
        for (std::size_t run = 0; run < runs; ++run) {
            const std::size_t n = at[run * slice_count + s];
            at[run * slice_count + s] = total;
            total += n;
        }
        level.slices[s].resize(total);
    });
    for_each_shared(runs, threads, cancel, [&](std::size_t run) {
        std::size_t* place = &at[run * slice_count];
        for_each_key(run, [&](Bits key) {
            const Bits m = mix_key(key);
            const std::size_t s = slice_of_mixed(m);
            level.slices[s][place[s]++] = low_of_mixed(m);
        });
    });
    // A scratch of the slice's own size: the sort may leave the slice in it.
    for_each_shared(slice_count, threads, cancel, [&](std::size_t s) {
        std::vector<Low> scratch;
        sort_lows(level.slices[s], scratch);
    });
    return level;
}

Level as_bits(const Level& sparse, const DenseIndex& index, std::size_t threads,
              const std::atomic<bool>* cancel) {
    Level level;
    level.dense = std::make_shared<DenseSet>(index, std::max<std::size_t>(1, threads));
    DenseSet& set = *level.dense;
    for_each_shared(slice_count, threads, cancel, [&](std::size_t s) {
        std::array<Bits, DenseSet::batch> keys;
        const auto& slice = sparse.slices[s];
        for (std::size_t i = 0; i < slice.size(); i += keys.size()) {
            const std::size_t n = std::min(keys.size(), slice.size() - i);
            for (std::size_t k = 0; k < n; ++k) keys[k] = key_at(s, slice[i + k]);
            set.insert(keys.data(), n);
        }
    });
    level.dense_size = sparse.size();
    return level;
}

bool keep_smaller(Level& level, const DenseIndex& index, std::size_t threads, MemoryBudget& budget,
                  std::size_t held, const std::atomic<bool>* cancel) {
    const std::size_t other = level.dense ? level.size() * sizeof(Low) : DenseSet::bytes_for(index);
    if (other >= level.bytes() || held + other > budget.usable()) return false;
    budget.need(held + other);
    level = level.dense ? as_keys(level, threads, cancel) : as_bits(level, index, threads, cancel);
    return true;
}

}  // namespace solve
