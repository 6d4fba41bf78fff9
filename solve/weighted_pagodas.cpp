// SPDX-License-Identifier: MIT
// A side's weighted pagoda functions: learned by the linear program on samples of its levels,
// then every level's positions tested against them on all threads.
#include "solve/weighted_pagodas.h"

#include <algorithm>
#include <atomic>

namespace solve {

namespace {

// More functions prune little more (on the hardest losses known, 16 drop 0.1 % more of the
// widest levels than 4) and each costs every later position a test.
constexpr std::size_t most_functions = 8;
// A program takes about 0.1 ms: a side runs at most this many, a few to a level, and none on
// levels so small that a program would cost more than the level.
constexpr std::size_t programs_a_side = 256;
constexpr std::size_t programs_a_level = 32;
constexpr std::size_t positions_a_program = 256;

}  // namespace

WeightedPagoda::WeightedPagoda(const PagodaWeights& w, Bits toward) : target(pagoda_sum(w, toward)) {
    for (std::size_t chunk = 0; chunk < bytes.size(); ++chunk)
        for (std::size_t v = 0; v < 256; ++v)
            for (std::size_t k = 0; k < 8; ++k)
                if ((v >> k & 1) && chunk * 8 + k < static_cast<std::size_t>(hole_count)) bytes[chunk][v] += w[chunk * 8 + k];
}

WeightedPagodas::WeightedPagodas(Bits toward, const Reduction& reduction)
    : toward_(toward), reduction_(reduction), programs_left_(programs_a_side) {}

bool WeightedPagodas::allows(Bits position) const {
    for (const WeightedPagoda& f : functions_)
        if (!f.allows(position)) return false;
    return true;
}

bool WeightedPagodas::keeps(Bits key) const {
    const Bits position = position_of(key, reduction_);
    if (!reduction_.any_image) return allows(position);
    for (int g : reduction_.group)
        if (allows(geometry().transform(g, position))) return true;
    return false;
}

void WeightedPagodas::prune(Level& level, std::size_t threads) {
    if (!functions_.empty()) drop_failing(level, threads);
    const std::size_t before = functions_.size();
    learn(level, threads);
    if (functions_.size() > before) drop_failing(level, threads);
}

void WeightedPagodas::learn(const Level& level, std::size_t threads) {
    const std::size_t programs =
        std::min({programs_left_, programs_a_level, level.size() / positions_a_program});
    if (programs == 0 || functions_.size() >= most_functions) return;
    // The sample: positions spread over the level by their hash, that the functions so far keep.
    std::vector<Bits> keys;
    const Level some = sample_of(level, programs * 4, threads);
    for (const auto& slice : some.slices)
        for (std::size_t i = 0; i < slice.size(); ++i) {
            const Bits key = key_at(static_cast<std::size_t>(&slice - &some.slices[0]), slice[i]);
            if (keeps(key)) keys.push_back(key);
        }
    // The threads hand a bit set's sample over in any order: sorted, the same functions are
    // learned on every run.
    std::sort(keys.begin(), keys.end());
    if (keys.size() > programs) {
        std::vector<Bits> spread;
        for (std::size_t i = 0; i < programs; ++i) spread.push_back(keys[i * keys.size() / programs]);
        keys.swap(spread);
    }
    programs_left_ -= keys.size();
    std::vector<WeightedPagoda> found;
    for (Bits key : keys)
        if (const Separation s = separating_pagoda(position_of(key, reduction_), toward_); s.weights)
            found.emplace_back(*s.weights, toward_);
    // The function that drops most of the sample first, then the one that drops most of the
    // rest, while one drops any.
    std::vector<bool> dropped(keys.size(), false);
    while (functions_.size() < most_functions) {
        std::size_t best = found.size(), best_gain = 0;
        for (std::size_t f = 0; f < found.size(); ++f) {
            std::size_t gain = 0;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (dropped[i]) continue;
                const Bits position = position_of(keys[i], reduction_);
                bool drops = true;
                const std::size_t images = reduction_.any_image ? reduction_.group.size() : 1;
                for (std::size_t k = 0; k < images && drops; ++k)
                    drops = !found[f].allows(geometry().transform(reduction_.group[k], position));
                gain += drops;
            }
            if (gain > best_gain) best = f, best_gain = gain;
        }
        if (best == found.size()) break;
        functions_.push_back(found[best]);
        for (std::size_t i = 0; i < keys.size(); ++i) dropped[i] = dropped[i] || !keeps(keys[i]);
    }
}

void WeightedPagodas::drop_failing(Level& level, std::size_t threads) const {
    std::atomic<std::size_t> next{0};
    if (!level.dense) {
        run_threads(threads, [&](std::size_t) {
            for (std::size_t s = next++; s < slice_count; s = next++) {
                std::vector<Low>& slice = level.slices[s];
                slice.erase(std::remove_if(slice.begin(), slice.end(), [&](Low low) { return !keeps(key_at(s, low)); }),
                            slice.end());
                if (slice.size() < slice.capacity() / 2) slice.shrink_to_fit();
            }
        });
        return;
    }
    DenseSet& set = *level.dense;
    const std::vector<DenseIndex::Piece> pieces = set.index().pieces(std::uint64_t{1} << 16);
    run_threads(threads, [&](std::size_t) {
        for (std::size_t k = next++; k < pieces.size(); k = next++)
            set.index().for_each_row(pieces[k], [&](const DenseIndex::Row& row) {
                set.for_each_in<true>(row, [&](Bits key) {
                    // A set of every image keeps a board when any of its images is kept, so
                    // that it still holds every image of each position.
                    if (keeps(key)) return;
                    if (level.images.size() > 1 && !reduction_.any_image)
                        for (std::size_t g = 1; g < level.images.size(); ++g)
                            if (keeps(geometry().transform(level.images[g], key))) return;
                    // Words at the ends of a piece may be shared with the next piece's.
                    set.erase(key);
                });
            });
    });
    level.dense_size = positions_in(set, level.images, threads);
}

}  // namespace solve
