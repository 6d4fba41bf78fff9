// SPDX-License-Identifier: MIT
// Slices of keys become a bit set by each slice's keys set in it, a slice to a thread at a time;
// a bit set becomes thin in two passes over its words (see ThinSet).
#include "solve/level_forms.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace solve {

Level as_bits(const Level& sparse, const DenseIndex& index, std::size_t threads, const std::atomic<bool>* cancel) {
    Level level;
    threads = std::max<std::size_t>(1, threads);
    level.dense = std::make_shared<DenseSet>(index, threads);
    DenseSet& set = *level.dense;
    std::atomic<std::size_t> next{0};
    run_threads(threads, [&](std::size_t) {
        std::array<Bits, DenseSet::batch> keys;
        for (std::size_t s = next++; s < slice_count; s = next++) {
            check_stop(cancel);
            const auto& slice = sparse.slices[s];
            for (std::size_t i = 0; i < slice.size(); i += keys.size()) {
                const std::size_t n = std::min(keys.size(), slice.size() - i);
                for (std::size_t k = 0; k < n; ++k) keys[k] = key_at(s, slice[i + k]);
                set.insert(keys.data(), n);
            }
        }
    });
    level.dense_size = sparse.size();
    return level;
}

bool keep_smaller(Level& level, const DenseIndex& index, std::size_t threads, MemoryBudget& budget,
                  std::size_t held, const std::atomic<bool>* cancel) {
    if (level.thin) return false;
    // A bit set that holds every image of its positions is made thin with their keys alone.
    const std::size_t bits = level.size();
    const std::size_t thin = ThinSet::bytes_for(index, bits);
    // Keys become a bit set first, beside them.
    const std::size_t on_the_way = level.dense ? 0 : DenseSet::bytes_for(index);
    if (thin >= level.bytes() || held + on_the_way + thin > budget.usable()) return false;
    budget.need(held + on_the_way + thin);
    keep_keys_alone(level, threads);
    const Level keys_as_bits = level.dense ? Level{} : as_bits(level, index, threads, cancel);
    const DenseSet& set = level.dense ? *level.dense : *keys_as_bits.dense;
    Level made;
    made.thin = std::make_shared<const ThinSet>(set, set.count(std::max<std::size_t>(1, threads)),
                                                std::max<std::size_t>(1, threads), cancel);
    made.dense_size = level.size();
    made.images = level.images;
    level = std::move(made);
    return true;
}

}  // namespace solve
