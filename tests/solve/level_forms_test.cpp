// SPDX-License-Identifier: MIT
// Kept levels made thin: a bit set or slices of keys become a thin set of exactly the same
// boards, no larger than it says, and only when that is smaller and fits.
#include <gtest/gtest.h>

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

// Calls f(board) for every board of the index.
template <class F>
void for_each_board(const solve::DenseIndex& index, F&& f) {
    for (const auto& piece : index.pieces(std::uint64_t{1} << 16))
        index.for_each_row(piece, [&](const solve::DenseIndex::Row& row) {
            for (std::uint32_t k = 0; k < row.length; ++k) f(row.low | Bits{row.highs[k]} << solve::DenseIndex::low_holes);
        });
}

// Every board of the index, and whether `level` holds it.
std::vector<std::pair<Bits, bool>> held_by(const solve::Level& level, const solve::DenseIndex& index) {
    std::vector<std::pair<Bits, bool>> boards;
    for_each_board(index, [&](Bits b) { boards.push_back({b, level.contains(b)}); });
    return boards;
}

// Thin sets of every density: blocks of 2^8 where the set is full enough, of 2^16 where it is
// thin, a handful of boards, none, all; on one thread and on several.
TEST(LevelForms, BitSetsBecomeThinSetsOfTheSameBoards) {
    const struct {
        int pegs, position_class;
        double share;
        std::size_t threads;
    } cases[] = {
        {8, 0, 0.7, 3},    // about 1.7 million boards
        {8, 5, 0.02, 4},   // near where the two block sizes take the same
        {8, 6, 0.001, 1},  // a few thousand
        {10, 3, 1e-6, 4},  // a handful, most blocks empty
        {6, 9, 0.0, 2},    // none
        {34, 0, 1.0, 2},   // every board of its kind
    };
    unsigned seed = 1;
    for (const auto& c : cases) {
        const solve::DenseIndex index(c.pegs, c.position_class);
        const solve::Level bits = random_bits(index, c.share, seed++);
        const solve::ThinSet thin(*bits.dense, bits.size(), c.threads);
        EXPECT_EQ(thin.size(), bits.size()) << c.pegs << " pegs, share " << c.share;
        EXPECT_EQ(thin.bytes(), solve::ThinSet::bytes_for(index, bits.size())) << c.pegs << " pegs, share " << c.share;
        for_each_board(index, [&](Bits b) {
            ASSERT_EQ(thin.contains(b), bits.contains(b)) << c.pegs << " pegs, share " << c.share << ", board " << b;
        });
    }
}

// A level is made thin only when that takes less memory and fits beside the rest.
TEST(LevelForms, ALevelIsMadeThinWhenThatIsSmallerAndFits) {
    const solve::DenseIndex index(7, 0);
    const solve::Level few = random_bits(index, 0.001, 7), many = random_bits(index, 0.3, 8);
    // `many` as slices of keys.
    solve::Level many_keys;
    for (const auto& [board, in] : held_by(many, index))
        if (in) {
            const Bits m = solve::mix_key(board);
            many_keys.slices[solve::slice_of_mixed(m)].push_back(solve::low_of_mixed(m));
        }
    for (auto& slice : many_keys.slices) std::sort(slice.begin(), slice.end());
    const struct {
        const solve::Level& from;
        bool room, thin;
    } cases[] = {
        {few, true, true},         // a thin bit set
        {many, true, false},       // a bit set of one board in three: smaller as it is
        {many_keys, true, true},   // the same as keys
        {many_keys, false, false}, // no room for the bit set on the way
    };
    for (const auto& c : cases) {
        solve::Level level = c.from;
        const std::size_t before = level.bytes();
        solve::MemoryBudget budget(std::size_t{1} << 30, 2);
        EXPECT_EQ(solve::keep_smaller(level, index, 2, budget, c.room ? before : budget.usable()), c.thin);
        EXPECT_EQ(level.thin != nullptr, c.thin) << c.from.size() << " boards";
        if (c.thin) {
            EXPECT_LT(level.bytes(), before);
            EXPECT_FALSE(solve::keep_smaller(level, index, 2, budget, level.bytes())) << "made thin twice";
        }
        EXPECT_EQ(held_by(level, index), held_by(c.from, index)) << c.from.size() << " boards";
    }
}

}  // namespace
