// The search against a plain exhaustive one, solutions replayed with the game's jump rules,
// the quick impossibility tests, and the tables the search relies on.
#include <gtest/gtest.h>

#include <random>
#include <unordered_set>

#include "solve/level_count.h"
#include "solve/problems.h"
#include "solve/solver.h"
#include "tests/solve/jump_rules.h"

namespace {

using solve::Bits;

Bits replayed(Bits start, const std::vector<solve::Move>& moves, bool& legal) {
  legal = true;
  for (const solve::Move& m : moves)
    if (!solve_test::try_jump(start, m.from, m.to)) {
      legal = false;
      break;
    }
  return start;
}

bool plain_search(Bits b, Bits end, std::unordered_set<Bits>& seen) {
  if (b == end) return true;
  if (!seen.insert(b).second) return false;
  for (const auto& j : solve_test::all_plain_jumps()) {
    Bits c = b;
    if (solve_test::plain_jump(c, j) && plain_search(c, end, seen)) return true;
  }
  return false;
}

void expect_sound(Bits start, Bits end, const solve::SolveResult& r, const char* what) {
  if (!r.winnable) return;
  bool legal = false;
  const Bits final_board = replayed(start, r.moves, legal);
  EXPECT_TRUE(legal) << what << ": a printed jump is illegal";
  EXPECT_EQ(final_board, end) << what << ": the jumps do not end on the endgame";
}

TEST(SolveBuiltin, AllSevenDecidedAndReplayed) {
  ASSERT_EQ(solve::builtin_problems().size(), 7u);
  for (const solve::Problem& p : solve::builtin_problems()) {
    const solve::SolveResult r = solve::solve_board(p.start, p.end);
    if (p.name == "Standard Tarnok") {
      EXPECT_FALSE(r.winnable);
      EXPECT_EQ(r.reason, solve::Reason::position_class) << "the standard game must be refused at once";
      EXPECT_EQ(r.positions, 0u);
      continue;
    }
    EXPECT_TRUE(r.winnable) << p.name;
    EXPECT_EQ(r.moves.size(), static_cast<std::size_t>(solve::peg_count(p.start) - solve::peg_count(p.end)))
        << p.name;
    expect_sound(p.start, p.end, r, p.name.c_str());
  }
}

TEST(SolveQuick, ReasonsTable) {
  auto holes = [](std::initializer_list<int> list) {
    Bits b = 0;
    for (int h : list) b |= Bits{1} << (h - 1);
    return b;
  };
  struct Case {
    Bits start, end;
    solve::Reason reason;
  };
  const Case cases[] = {
      {holes({17, 18}), holes({17, 18}), solve::Reason::already_there},
      {holes({17}), holes({17, 18}), solve::Reason::more_end_pegs},
      {holes({17, 18}), holes({18, 19}), solve::Reason::same_peg_count},
      {holes({17, 18}), 0, solve::Reason::empty_end},
      {solve::standard_board(), holes({19}), solve::Reason::position_class},
      {holes({17, 18}), holes({19}), solve::Reason::solved},  // passes every quick test
  };
  for (const Case& c : cases) EXPECT_EQ(solve::quick_verdict(c.start, c.end), c.reason);
  const solve::SolveResult same = solve::solve_board(holes({5}), holes({5}));
  EXPECT_TRUE(same.winnable);
  EXPECT_TRUE(same.moves.empty());
}

// Random boards of up to 14 pegs, with endgames both played out (so winnable) and drawn at
// random, each decided by the solver under roomy and under tiny tables and by the plain search.
TEST(SolveCrossCheck, AgreesWithPlainSearchOnSmallBoards) {
  std::mt19937_64 rng(20261220);
  solve::SolveLimits tiny;
  tiny.dead_table_entries = 16;
  tiny.back_level_limit = 2;
  int winnable = 0, lost = 0;
  for (int round = 0; round < 400; ++round) {
    // Pegs packed into a random window of the board, so that jumps are plentiful.
    const int pegs = 4 + static_cast<int>(rng() % 11);
    Bits start = 0;
    const int r0 = 1 + static_cast<int>(rng() % 4), c0 = 1 + static_cast<int>(rng() % 4);
    for (int tries = 0; solve::peg_count(start) < pegs && tries < 1000; ++tries) {
      const int h = solve_test::hole_at(r0 + static_cast<int>(rng() % 4), c0 + static_cast<int>(rng() % 4));
      if (h) start |= Bits{1} << (h - 1);
    }
    Bits end = start;
    if (round % 2 == 0) {
      // Play random jumps for a while.
      const int steps = 1 + static_cast<int>(rng() % 12);
      for (int s = 0; s < steps; ++s) {
        std::vector<solve_test::PlainJump> legal;
        for (const auto& j : solve_test::all_plain_jumps()) {
          Bits c = end;
          if (solve_test::plain_jump(c, j)) legal.push_back(j);
        }
        if (legal.empty()) break;
        const auto& j = legal[rng() % legal.size()];
        solve_test::try_jump(end, j.from, j.to);
      }
    } else {
      // A random endgame of one to three pegs near the start's pegs.
      end = 0;
      const int want = 1 + static_cast<int>(rng() % 3);
      while (solve::peg_count(end) < want) {
        const int h = solve_test::hole_at(r0 - 1 + static_cast<int>(rng() % 6), c0 - 1 + static_cast<int>(rng() % 6));
        if (h) end |= Bits{1} << (h - 1);
      }
    }
    std::unordered_set<Bits> seen;
    const bool expected = plain_search(start, end, seen);
    (expected ? winnable : lost)++;
    const solve::SolveResult roomy = solve::solve_board(start, end);
    ASSERT_EQ(roomy.winnable, expected) << "start " << start << " end " << end;
    expect_sound(start, end, roomy, "roomy");
    // Without room to remember dead positions the search grows exponentially: smaller boards only.
    if (pegs <= 9) {
      const solve::SolveResult cramped = solve::solve_board(start, end, tiny);
      ASSERT_EQ(cramped.winnable, expected) << "tiny tables, start " << start << " end " << end;
      expect_sound(start, end, cramped, "tiny tables");
    }
  }
  // Both verdicts must have been put to the test.
  EXPECT_GT(winnable, 100);
  EXPECT_GT(lost, 100);
}

// The pruning is only sound if no jump can add a peg to a pagoda set without taking one from it,
// and the symmetry reduction only if every symmetry maps jumps onto jumps.
TEST(SolveTables, PagodaSetsAndSymmetriesHold) {
  const solve::Geometry& geo = solve::geometry();
  ASSERT_EQ(geo.jumps.size(), solve_test::all_plain_jumps().size());
  ASSERT_FALSE(geo.pagodas.empty());
  for (Bits p : geo.pagodas)
    for (const auto& j : solve_test::all_plain_jumps()) {
      if (p >> (j.to - 1) & 1) {
        EXPECT_TRUE((p >> (j.from - 1) & 1) || (p >> (j.over - 1) & 1)) << "pagoda " << p;
      }
    }
  for (int g = 0; g < solve::symmetry_count; ++g)
    for (const auto& j : solve_test::all_plain_jumps()) {
      Bits board = (Bits{1} << 37) - 1;
      board &= ~(Bits{1} << (j.to - 1));
      const Bits before = geo.transform(g, board);
      Bits after = board;
      solve_test::try_jump(after, j.from, j.to);
      const int from = geo.symmetry[g][j.from - 1] + 1, to = geo.symmetry[g][j.to - 1] + 1;
      Bits moved = before;
      ASSERT_TRUE(solve_test::try_jump(moved, from, to)) << "symmetry " << g;
      EXPECT_EQ(moved, geo.transform(g, after));
    }
}

TEST(SolveCount, FirstTenLevelsFromTheStandardBoard) {
  solve::CountLimits limits;
  limits.most_jumps = 9;
  limits.threads = 2;
  const std::vector<std::uint64_t> want = {1, 1, 3, 15, 70, 341, 1604, 6950, 27948, 102261};
  EXPECT_EQ(solve::count_levels(solve::standard_board(), limits), want);
}

TEST(SolveCount, SmallBoardCountsEveryLevelAndStops) {
  // Pegs in 18, 19 and 20: the middle one jumps left or right, and the two results are
  // mirror images, so they count once; then no jump is left.
  const Bits row = Bits{1} << 17 | Bits{1} << 18 | Bits{1} << 19;
  const std::vector<std::uint64_t> want = {1, 1};
  solve::CountLimits limits;
  limits.pass_entries = 1;  // many passes, to exercise the slicing
  EXPECT_EQ(solve::count_levels(row, limits), want);
}

}  // namespace
