// SPDX-License-Identifier: MIT
// Weighted pagoda functions: the linear program against a plain search, and the levels they
// prune against the positions that truly lead to the endgame.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "solve/exact.h"
#include "solve/pagoda_lp.h"
#include "solve/weighted_pagodas.h"
#include "tests/solve/jump_rules.h"
#include "tests/solve/plain_search.h"

namespace {

using solve::Bits;

// The holes of grid rows r0..r1 and columns c0..c1, less those listed.
Bits block(int r0, int r1, int c0, int c1, std::initializer_list<int> less = {}) {
    Bits b = 0;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (const int h = solve_test::hole_at(r, c)) b |= Bits{1} << (h - 1);
    for (int h : less) b &= ~(Bits{1} << (h - 1));
    return b;
}

// The board after up to `jumps` random plain jumps from b.
Bits played_out(Bits b, int jumps, std::mt19937_64& rng) {
    for (int k = 0; k < jumps; ++k) {
        std::vector<solve_test::PlainJump> legal;
        for (const auto& j : solve_test::all_plain_jumps()) {
            Bits c = b;
            if (solve_test::plain_jump(c, j)) legal.push_back(j);
        }
        if (legal.empty()) break;
        solve_test::plain_jump(b, legal[rng() % legal.size()]);
    }
    return b;
}

// From a small start: no board the plain search reaches is separated from it, and every
// function the program gives for a board it does not reach lets no jump of the game's own rules
// raise its sum, and holds less on the start than on that board.
TEST(SolvePagodaProgram, AgreesWithThePlainSearchAndItsFunctionsHold) {
    std::mt19937_64 rng(7);
    int separated = 0;
    for (const Bits start : {block(2, 5, 2, 5, {10}), block(3, 5, 1, 5, {19}), block(1, 4, 3, 5, {1})}) {
        const std::set<Bits> reached = solve_test::plain_reached(start, 1);
        std::size_t k = 0;
        for (const Bits r : reached) {
            if (k++ % 16 == 0) {
                ASSERT_FALSE(solve::separating_pagoda(start, r).separable) << start << " " << r;
            }
        }
        for (int tries = 0; tries < 300; ++tries) {
            const Bits r = start & rng() & rng();  // a board of the start's holes, most not reached
            if (r == 0 || reached.count(r)) continue;
            const solve::Separation s = solve::separating_pagoda(start, r);
            if (!s.separable || !s.weights) continue;
            ++separated;
            const solve::PagodaWeights& w = *s.weights;
            for (const auto& j : solve_test::all_plain_jumps())
                ASSERT_GE(w[j.from - 1] + w[j.over - 1], w[j.to - 1]) << "jump " << j.from << "-" << j.to;
            ASSERT_LT(solve::pagoda_sum(w, start), solve::pagoda_sum(w, r));
        }
    }
    EXPECT_GT(separated, 0) << "the program separated none of the boards the starts do not reach";
}

// Levels grown forward with the 0/1 pagoda sets, then pruned by the weighted functions a side
// learns: no position from which a plain game reaches the endgame is ever dropped, while many
// others are; and the exact search, which prunes so, agrees with the plain search.
TEST(SolveExact, WeightedPagodasDropOnlyPositionsThatCannotReachTheEndgame) {
    struct Case {
        Bits start;
        int jumps;   // the endgame: the start played out this far
        bool moved;  // and then a peg of it moved three holes along, which keeps its class
    };
    const Case cases[] = {
        {block(2, 5, 2, 5, {10}), 13, false},
        {block(2, 5, 2, 5, {10}), 12, true},
        {block(3, 5, 1, 6, {19}), 15, false},
        {block(3, 5, 1, 6, {19}), 14, true},
        {block(2, 5, 1, 5, {17}), 15, false},
    };
    std::mt19937_64 rng(33);
    int wins = 0, losses = 0;
    for (const Case& c : cases) {
        Bits end = played_out(c.start, c.jumps, rng);
        for (int h = 1; c.moved && h <= solve::hole_count; ++h) {
            if (!solve_test::has_peg(end, h)) continue;
            int r = 0, col = 0;
            solve_test::cell_of(h, r, col);
            const int to = solve_test::hole_at(r, col + 3);
            if (!to || solve_test::has_peg(end, to)) continue;
            end ^= Bits{1} << (h - 1) | Bits{1} << (to - 1);
            break;
        }
        const int start_pegs = solve::peg_count(c.start), end_pegs = solve::peg_count(end);
        // The plain levels, and on each the positions from which a plain game reaches `end`.
        std::vector<std::set<Bits>> plain(1, {c.start});
        for (int pegs = start_pegs; pegs > end_pegs; --pegs) {
            std::set<Bits> next;
            for (Bits b : plain.back())
                for (const auto& j : solve_test::all_plain_jumps())
                    if (Bits ch = b; solve_test::plain_jump(ch, j)) next.insert(ch);
            plain.push_back(std::move(next));
        }
        std::vector<std::set<Bits>> leads(plain.size());
        if (plain.back().count(end)) leads.back().insert(end);
        for (std::size_t k = plain.size() - 1; k-- > 0;)
            for (Bits b : plain[k])
                for (const auto& j : solve_test::all_plain_jumps())
                    if (Bits ch = b; solve_test::plain_jump(ch, j) && leads[k + 1].count(ch)) {
                        leads[k].insert(b);
                        break;
                    }
        const bool win = !leads[0].empty();
        (win ? wins : losses)++;

        const solve::Reduction reduction = solve::side_reduction(c.start, end, {0}, false);
        solve::WeightedPagodas weighted(end, reduction);
        solve::ExpandOptions options;
        options.threads = 2;
        solve::MemoryBudget budget(std::size_t{1} << 30, options.threads);
        solve::Level level = solve::Level::of(c.start);
        std::size_t dropped = 0;
        for (std::size_t k = 1; k < plain.size(); ++k) {
            level = solve::expand(level, reduction, options, budget);
            const std::size_t before = level.size();
            weighted.prune(level, options.threads);
            dropped += before - level.size();
            for (Bits b : leads[k]) ASSERT_TRUE(level.contains(b)) << "dropped " << b << " on its way to " << end;
        }
        EXPECT_GT(dropped, 0u) << "start " << c.start << " end " << end << ": the functions dropped nothing";

        solve::ExactOptions exact;
        exact.threads = 2;
        const solve::ExactResult r = solve::exact_search(c.start, end, exact);
        ASSERT_EQ(r.winnable, win) << "start " << c.start << " end " << end;
        if (win) {
            Bits b = c.start;
            for (const solve::Move& m : r.moves) ASSERT_TRUE(solve_test::try_jump(b, m.from, m.to));
            EXPECT_EQ(b, end);
        }
    }
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
}

}  // namespace
