// SPDX-License-Identifier: MIT
// A kept level turned from a bit set into slices of keys and back: the same boards, slices
// sorted and no larger than their keys, and the smaller form picked only when it fits.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "solve/dense_level.h"
#include "solve/level_forms.h"
#include "solve/levels.h"
#include "solve/run_control.h"

namespace {

using solve::Bits;

// A bit set over `index` with each board in it with chance `share` (the gaps between them
// drawn, so that thin sets are quick to make).
solve::Level random_bits(const solve::DenseIndex& index, double share, unsigned seed) {
    solve::Level level;
    level.dense = std::make_shared<solve::DenseSet>(index);
    std::mt19937_64 rng(seed);
    if (share > 0) {
        std::geometric_distribution<std::uint64_t> gap(share);
        for (std::uint64_t n = gap(rng); n < index.size(); n += 1 + gap(rng))
            level.dense->words()[n >> 6] |= std::uint64_t{1} << (n & 63);
    }
    level.dense_size = level.dense->count(1);
    return level;
}

// The boards of a level, sorted.
std::vector<Bits> boards_of(const solve::Level& level) {
    std::vector<Bits> boards;
    if (level.dense) {
        for (const auto& piece : level.dense->index().pieces(1000))
            level.dense->index().for_each_row(piece, [&](const solve::DenseIndex::Row& row) {
                level.dense->for_each_in(row, [&](Bits b) { boards.push_back(b); });
            });
    } else {
        for (std::size_t s = 0; s < solve::slice_count; ++s)
            for (solve::Low low : level.slices[s]) boards.push_back(solve::key_at(s, low));
    }
    std::sort(boards.begin(), boards.end());
    return boards;
}

// From sets of a few boards to ones whose slices hold thousands (sorted another way than
// small ones), on one thread and on several.
TEST(LevelForms, BitSetsBecomeSortedKeysAndBackWhole) {
    const struct {
        int pegs, position_class;
        double share;
        std::size_t threads;
    } cases[] = {
        {9, 0, 0.7, 3},     // about 5 million boards: over 4,096 to a slice
        {9, 5, 0.001, 1},   // a few thousand
        {12, 3, 1e-7, 4},   // a handful, most slices empty
        {6, 9, 0.0, 2},     // none
        {34, 0, 1.0, 2},    // every board of its kind
    };
    unsigned seed = 1;
    for (const auto& c : cases) {
        const solve::DenseIndex index(c.pegs, c.position_class);
        const solve::Level bits = random_bits(index, c.share, seed++);
        const std::vector<Bits> boards = boards_of(bits);
        const solve::Level keys = solve::as_keys(bits, c.threads);
        ASSERT_FALSE(keys.dense);
        EXPECT_EQ(keys.size(), boards.size()) << c.pegs << " pegs";
        EXPECT_EQ(keys.bytes(), boards.size() * sizeof(solve::Low)) << c.pegs << " pegs: slack in the slices";
        for (std::size_t s = 0; s < solve::slice_count; ++s)
            ASSERT_TRUE(std::adjacent_find(keys.slices[s].begin(), keys.slices[s].end(),
                                           [](solve::Low a, solve::Low b) { return a >= b; }) == keys.slices[s].end())
                << c.pegs << " pegs: slice " << s << " not strictly sorted";
        EXPECT_EQ(boards_of(keys), boards) << c.pegs << " pegs";
        for (std::size_t i = 0; i < boards.size(); i += 97) ASSERT_TRUE(keys.contains(boards[i]));
        const solve::Level back = solve::as_bits(keys, index, c.threads);
        ASSERT_TRUE(back.dense);
        EXPECT_EQ(back.size(), boards.size());
        EXPECT_EQ(std::memcmp(back.dense->words(), bits.dense->words(), bits.dense->bytes()), 0) << c.pegs << " pegs";
    }
}

// A level is changed only to a form that takes less memory, and only when both fit at once.
TEST(LevelForms, TheSmallerFormIsKeptWhenTheChangeFits) {
    const solve::DenseIndex index(7, 0);
    const solve::Level few = random_bits(index, 0.001, 7), many = random_bits(index, 0.3, 8);
    const struct {
        const solve::Level& from;
        bool from_bits, room;
        bool changes;
    } cases[] = {
        {few, true, true, true},     // a thin bit set becomes keys
        {many, true, true, false},   // a full one stays
        {many, false, true, true},   // many keys become a bit set
        {few, false, true, false},   // few stay keys
        {many, false, false, false}, // no room for the bit set beside the keys
    };
    for (const auto& c : cases) {
        solve::Level level = c.from_bits ? c.from : solve::as_keys(c.from, 2);
        const std::size_t before = level.bytes();
        solve::MemoryBudget budget(std::size_t{1} << 30, 2);
        const std::size_t held = c.room ? before : budget.usable();
        EXPECT_EQ(solve::keep_smaller(level, index, 2, budget, held), c.changes) << c.from.size() << " boards";
        EXPECT_EQ(level.dense != nullptr, c.from_bits != c.changes);
        if (c.changes) {
            EXPECT_LT(level.bytes(), before);
        }
        EXPECT_EQ(boards_of(level), boards_of(c.from));
    }
}

}  // namespace
