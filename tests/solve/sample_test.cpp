// SPDX-License-Identifier: MIT
// The benchmark's sample generator on a corner of the board, where a plain breadth-first search
// can check every problem it makes, and hole lists written back as text.
#include <gtest/gtest.h>

#include <set>

#include "solve/hole_list.h"
#include "solve/sample.h"
#include "solve/solver.h"
#include "tests/solve/jump_rules.h"
#include "tests/solve/plain_search.h"

namespace {

using solve::Bits;

// Rows 1 to 4, columns 1 to 5: 17 holes, the centre among them.
Bits corner() {
    Bits b = 0;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 5; ++c)
            if (const int h = solve_test::hole_at(r, c)) b |= Bits{1} << (h - 1);
    return b;
}

// Each kind of start with endgames sought as losses and played out as wins: every problem
// keeps to the class (its start, its endgame's size, the quick tests passed) and has
// the verdict of its kind by the plain search; the losses do not repeat.
TEST(SampleProblems, OnACornerEveryVerdictIsTheClasssByPlainSearch) {
    using solve::EndKind;
    using solve::StartKind;
    const Bits holes = corner();
    using solve::DenseLevels;
    struct Case {
        StartKind start;
        EndKind end;
        int fewest_start, most_start, count;
        DenseLevels levels;  // the losses' levels as keys here, or as bit sets when told
    };
    const Case cases[] = {
        {StartKind::random_board, EndKind::lost, 8, 12, 30, DenseLevels::when_small},
        {StartKind::random_board, EndKind::played_out, 8, 12, 30, DenseLevels::when_small},
        {StartKind::one_hole_empty, EndKind::lost, 0, 0, 12, DenseLevels::when_small},
        {StartKind::one_hole_empty, EndKind::lost, 0, 0, 12, DenseLevels::when_fits},
        {StartKind::one_hole_empty, EndKind::played_out, 0, 0, 12, DenseLevels::when_small},
    };
    for (const Case& c : cases) {
        const solve::SampleClass sample_class{c.start, c.end, c.fewest_start, c.most_start, 1, 4, holes, 2};
        const bool lost = c.end == EndKind::lost;
        solve::SampleOptions options;
        options.dense_levels = c.levels;
        const auto problems = solve::sample_problems(sample_class, c.count, 2028, options);
        ASSERT_EQ(problems.size(), static_cast<std::size_t>(c.count));
        std::set<std::pair<Bits, Bits>> seen;
        for (const solve::SampleProblem& p : problems) {
            const std::string text = solve::hole_list_text(p.start) + " -> " + solve::hole_list_text(p.end);
            EXPECT_EQ(p.start & ~holes, 0u) << text;
            if (c.start == StartKind::one_hole_empty) {
                EXPECT_EQ(solve::peg_count(holes & ~p.start), 1) << text;
                EXPECT_TRUE(p.start & Bits{1} << 18) << "the centre is never the empty hole: " << text;
            } else {
                EXPECT_GE(solve::peg_count(p.start), c.fewest_start) << text;
                EXPECT_LE(solve::peg_count(p.start), c.most_start) << text;
            }
            EXPECT_GE(solve::peg_count(p.end), 1) << text;
            EXPECT_LE(solve::peg_count(p.end), 4) << text;
            if (lost) {
                EXPECT_TRUE(seen.insert({p.start, p.end}).second) << "twice: " << text;
            }
            EXPECT_EQ(solve::quick_verdict(p.start, p.end), solve::Reason::solved) << text;
            EXPECT_EQ(solve_test::plain_breadth_first(p.start, p.end), !lost) << text;
        }
    }
}

// The levels that prove the losses, from starts that the board's symmetries fix in eight ways,
// in two and in none, as keys and as bit sets: every endgame of one to three pegs in the middle
// of the board is reached exactly when the plain search reaches it.
TEST(SampleReached, AgreesWithPlainSearchUnderTheStartsSymmetries) {
    Bits middle = 0;  // the 3 by 3 middle and the hole beyond each of its sides
    for (int r = 2; r <= 6; ++r)
        for (int c = 2; c <= 6; ++c)
            if ((r >= 3 && r <= 5 && c >= 3 && c <= 5) || r == 4 || c == 4) middle |= Bits{1} << (solve_test::hole_at(r, c) - 1);
    const Bits full = middle & ~(Bits{1} << 18);            // all but the centre: eight symmetries
    const Bits mirrored = full & ~(Bits{1} << (solve_test::hole_at(2, 4) - 1));  // one mirror
    const Bits lopsided = mirrored & ~(Bits{1} << (solve_test::hole_at(3, 3) - 1));  // none
    std::vector<int> holes;
    for (int i = 0; i < solve::hole_count; ++i)
        if (middle >> i & 1) holes.push_back(i);
    for (const auto& [start, symmetries] : {std::pair{full, 8u}, {mirrored, 2u}, {lopsided, 1u}}) {
        ASSERT_EQ(solve::stabilizer(start).size(), symmetries);
        const std::set<Bits> truth_set = solve_test::plain_reached(start, 1);
        for (const solve::DenseLevels levels : {solve::DenseLevels::never, solve::DenseLevels::when_fits}) {
            solve::SampleOptions options;
            options.dense_levels = levels;
            const solve::Reached reached(start, 1, 3, options);
            const char* as = levels == solve::DenseLevels::never ? " (keys)" : " (bit sets)";
            int reached_ends = 0;
            for (std::size_t a = 0; a < holes.size(); ++a)
                for (std::size_t b = a; b < holes.size(); ++b)
                    for (std::size_t c = b; c < holes.size(); ++c) {
                        const Bits end = Bits{1} << holes[a] | Bits{1} << holes[b] | Bits{1} << holes[c];
                        const bool truth = truth_set.count(end) > 0;
                        reached_ends += truth ? 1 : 0;
                        ASSERT_EQ(reached.contains(end), truth)
                            << solve::hole_list_text(start) << " -> " << solve::hole_list_text(end) << as;
                    }
            EXPECT_GT(reached_ends, 10) << "the reached endgames must be put to the test too";
        }
    }
}

TEST(SampleProblems, TheSameSeedGivesTheSameSample) {
    const solve::SampleClass sample_class{solve::StartKind::random_board, solve::EndKind::lost, 8, 12, 1, 4, corner()};
    const auto a = solve::sample_problems(sample_class, 10, 7), b = solve::sample_problems(sample_class, 10, 7);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].start, b[i].start);
        EXPECT_EQ(a[i].end, b[i].end);
    }
}

// Written back as text, a list reads as the same board: runs of three or more as ranges.
TEST(HoleListText, WritesWhatTheParserReads) {
    struct Case {
        Bits board;
        const char* text;
    };
    const Case cases[] = {
        {0, ""},
        {solve::all_holes, "1-37"},
        {solve::all_holes & ~(Bits{1} << 18), "1-18,20-37"},
        {Bits{1} | Bits{1} << 1 | Bits{1} << 36, "1,2,37"},
        {Bits{1} << 4 | Bits{1} << 5 | Bits{1} << 6 | Bits{1} << 8, "5-7,9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(solve::hole_list_text(c.board), c.text);
        if (c.board == 0) continue;
        Bits back = 0;
        std::string error;
        ASSERT_TRUE(solve::parse_hole_list(solve::hole_list_text(c.board), back, error)) << error;
        EXPECT_EQ(back, c.board);
    }
}

}  // namespace
