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
    struct Case {
        StartKind start;
        EndKind end;
        int fewest_start, most_start, count;
    };
    const Case cases[] = {
        {StartKind::random_board, EndKind::lost, 8, 12, 30},
        {StartKind::random_board, EndKind::played_out, 8, 12, 30},
        {StartKind::one_hole_empty, EndKind::lost, 0, 0, 12},
        {StartKind::one_hole_empty, EndKind::played_out, 0, 0, 12},
    };
    for (const Case& c : cases) {
        const solve::SampleClass sample_class{c.start, c.end, c.fewest_start, c.most_start, 1, 4, holes, 2};
        const bool lost = c.end == EndKind::lost;
        const auto problems = solve::sample_problems(sample_class, c.count, 2028);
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
