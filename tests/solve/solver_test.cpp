// SPDX-License-Identifier: MIT
// The search against a plain exhaustive one, solutions replayed with the game's jump rules,
// the quick impossibility tests, and the tables the search relies on.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <unordered_set>

#include "peg/builtins.h"
#include "solve/dense_level.h"
#include "solve/exact.h"
#include "solve/hole_list.h"
#include "solve/key_tables.h"
#include "solve/level_count.h"
#include "solve/levels.h"
#include "solve/problems.h"
#include "solve/run_control.h"
#include "solve/sample.h"
#include "solve/solver.h"
#include "tests/solve/jump_rules.h"
#include "tests/solve/plain_search.h"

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

// The holes of the board's first `rows` rows and `columns` columns.
Bits corner_holes(int rows, int columns) {
    Bits holes = 0;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            if (const int h = solve_test::hole_at(r, c)) holes |= Bits{1} << (h - 1);
    return holes;
}

// One problem for each of tarnok's built-in boards and endgame patterns, in the game's order.
TEST(SolveBuiltin, EveryBoardAndPatternDecidedAndReplayed) {
    std::vector<std::string> titles;
    for (const peg::BuiltinBoard& b : peg::builtin_boards) titles.emplace_back(b.title);
    for (const peg::EndgamePattern& p : peg::endgame_patterns) titles.emplace_back(p.title);
    std::vector<std::string> names;
    for (const solve::Problem& p : solve::builtin_problems()) names.push_back(p.name);
    EXPECT_EQ(names, titles);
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
        {holes({1, 37, 19}), holes({19}), solve::Reason::no_jump},
        {solve::standard_board() | holes({19}), holes({19}), solve::Reason::no_jump},  // a full board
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
                const int h =
                    solve_test::hole_at(r0 - 1 + static_cast<int>(rng() % 6), c0 - 1 + static_cast<int>(rng() % 6));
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

using solve_test::plain_breadth_first;

// A board made symmetric under one of the board's symmetries, so that the search's keys use
// more than the identity.
Bits symmetric(Bits b, int g) { return b | solve::geometry().transform(g, b); }

// The exact search alone (no depth-first search first), on boards the plain search can take:
// wins are replayed with the game's jump rules, and the losses are all ones the quick tests let
// through, with either end symmetric or neither. Each is decided twice: as a board this small
// is, with full levels only, and with probes from the first level on, as the wide levels of the
// standard board have them: on boards this small their levels are thinned to a position or a
// few, and many of the wins come back through those thinned levels.
TEST(SolveExact, AgreesWithPlainBreadthFirstSearch) {
    std::mt19937_64 rng(37);
    solve::SolveLimits exact_only;
    exact_only.quick_search_positions = 0;
    exact_only.threads = 2;
    int wins = 0, losses = 0;
    for (int round = 0; round < 600; ++round) {
        const int r0 = 1 + static_cast<int>(rng() % 3), c0 = 1 + static_cast<int>(rng() % 3);
        auto random_board = [&](int pegs, int span) {
            Bits b = 0;
            for (int tries = 0; solve::peg_count(b) < pegs && tries < 1000; ++tries)
                if (const int h =
                        solve_test::hole_at(r0 + static_cast<int>(rng() % span), c0 + static_cast<int>(rng() % span)))
                    b |= Bits{1} << (h - 1);
            return b;
        };
        Bits start = random_board(6 + static_cast<int>(rng() % 6), 5);
        if (round % 3 == 1) start = symmetric(start, static_cast<int>(rng() % 8));
        // The endgame: played out from the start; then, every other time, one of its pegs moved
        // three holes along a row or column, which keeps the position class (mostly a loss).
        Bits end = start;
        for (int s = 0, steps = 2 + static_cast<int>(rng() % 8); s < steps; ++s) {
            std::vector<solve_test::PlainJump> legal;
            for (const auto& j : solve_test::all_plain_jumps()) {
                Bits c = end;
                if (solve_test::plain_jump(c, j)) legal.push_back(j);
            }
            if (legal.empty()) break;
            const auto& j = legal[rng() % legal.size()];
            solve_test::try_jump(end, j.from, j.to);
        }
        if (round % 2 == 1) {
            std::vector<std::pair<int, int>> moves;  // (from hole, to hole)
            for (int h = 1; h <= 37; ++h) {
                if (!(end >> (h - 1) & 1)) continue;
                int r = 0, c = 0;
                solve_test::cell_of(h, r, c);
                for (const auto& [dr, dc] : {std::pair{0, 3}, {0, -3}, {3, 0}, {-3, 0}})
                    if (const int to = solve_test::hole_at(r + dr, c + dc); to && !(end >> (to - 1) & 1))
                        moves.push_back({h, to});
            }
            if (moves.empty()) continue;
            const auto [from, to] = moves[rng() % moves.size()];
            end ^= Bits{1} << (from - 1) | Bits{1} << (to - 1);
        }
        if (round % 3 == 2) end = symmetric(end, static_cast<int>(rng() % 8));
        if (solve::quick_verdict(start, end) != solve::Reason::solved) continue;
        const bool expected = plain_breadth_first(start, end);
        (expected ? wins : losses)++;
        // With a probe, every third problem's levels are bit sets wherever they fit (so wide a
        // set for boards this small takes time to scan); without, the levels are as wide as
        // they are.
        for (const std::size_t probe_positions : {exact_only.probe_positions, std::size_t{0}}) {
            solve::SolveLimits limits = exact_only;
            limits.probe_positions = probe_positions;
            if (probe_positions > 0 && round % 3 == 0) limits.dense_levels = solve::DenseLevels::when_fits;
            const solve::SolveResult r = solve::solve_board(start, end, limits);
            ASSERT_EQ(r.winnable, expected) << "start " << start << " end " << end << " probe " << probe_positions;
            if (expected) {
                EXPECT_EQ(r.moves.size(), static_cast<std::size_t>(solve::peg_count(start) - solve::peg_count(end)));
                expect_sound(start, end, r, probe_positions == 0 ? "exact search with a probe" : "exact search");
            } else {
                EXPECT_EQ(r.reason, solve::Reason::searched);
            }
        }
    }
    // Both verdicts must have been put to the test.
    EXPECT_GT(wins, 100);
    EXPECT_GT(losses, 20);
}

// The benchmark's own sample generator on boards a plain search can take: starts that no
// symmetry fixes, with endgames played out from them (wins) and drawn among those the quick
// tests let through (the losses the position classes and pagoda sets allow), each decided by
// the exact search alone and by the whole solver, against the plain breadth-first search.
TEST(SolveExact, SampledProblemsWithoutSymmetryAgreeWithPlainSearch) {
    const Bits corner = corner_holes(4, 5);
    solve::SolveLimits exact_only;
    exact_only.quick_search_positions = 0;
    exact_only.threads = 2;
    int wins = 0, losses = 0;
    for (const solve::EndKind kind : {solve::EndKind::played_out, solve::EndKind::drawn}) {
        solve::SampleClass sample_class{solve::StartKind::random_board, kind, 8, 12, 1, 4, corner};
        int n = 0;
        for (const solve::SampleProblem& p : solve::sample_problems(sample_class, 150, 2026)) {
            if (solve::stabilizer(p.start).size() > 1) continue;
            // Every other problem's levels are bit sets wherever they fit.
            exact_only.dense_levels = n++ % 2 == 0 ? solve::DenseLevels::when_fits : solve::DenseLevels::when_small;
            const bool expected = plain_breadth_first(p.start, p.end);
            (expected ? wins : losses)++;
            EXPECT_TRUE(expected || kind == solve::EndKind::drawn) << "a played-out endgame is a win";
            for (const solve::SolveLimits& limits : {exact_only, solve::SolveLimits{}}) {
                const solve::SolveResult r = solve::solve_board(p.start, p.end, limits);
                ASSERT_EQ(r.winnable, expected) << "start " << p.start << " end " << p.end;
                expect_sound(p.start, p.end, r, "sampled problem");
            }
        }
    }
    EXPECT_GT(wins, 50);
    EXPECT_GT(losses, 20);
}

// Once its children are made, a level is made thin when that is smaller: with bit sets
// wherever they fit, as here, every level before the sides' last is, and the wins' jumps are
// walked back through them. Starts of 13 to 15 pegs in a corner, wins and losses, against the
// plain search.
TEST(SolveExact, LevelsMadeThinAgreeWithPlainSearch) {
    const Bits corner = corner_holes(5, 5);
    solve::SolveLimits limits;
    limits.quick_search_positions = 0;
    limits.threads = 3;
    limits.dense_levels = solve::DenseLevels::when_fits;
    for (const solve::EndKind kind : {solve::EndKind::played_out, solve::EndKind::lost}) {
        const solve::SampleClass sample_class{solve::StartKind::random_board, kind, 13, 15, 1, 3, corner};
        for (const solve::SampleProblem& p : solve::sample_problems(sample_class, 3, 2027)) {
            const bool expected = plain_breadth_first(p.start, p.end);
            const solve::SolveResult r = solve::solve_board(p.start, p.end, limits);
            ASSERT_EQ(r.winnable, expected) << "start " << p.start << " end " << p.end;
            expect_sound(p.start, p.end, r, "levels made thin");
        }
    }
}

// Levels of the two searches meet on a board of the standard game's middle: the exact search
// alone finds the pattern Cardinal points from the standard board, a long line replayed whole.
TEST(SolveExact, WinsABuiltinPatternOnItsOwn) {
    const solve::Problem& p = solve::builtin_problems()[5];
    solve::SolveLimits exact_only;
    exact_only.quick_search_positions = 0;
    const solve::SolveResult r = solve::solve_board(p.start, p.end, exact_only);
    ASSERT_TRUE(r.winnable) << p.name;
    expect_sound(p.start, p.end, r, p.name.c_str());
}

// The depth-first search is bounded before the exact search takes over, by positions and by
// time, on the boards where it once ran longest: long losses from starts no symmetry fixes.
// Each run is stopped as soon as the exact search reports, and what the depth-first phase had
// examined by then is checked against its bound.
TEST(SolveBoard, DepthFirstPhaseStaysWithinItsBounds) {
    auto holes = [](const char* list) {
        Bits b = 0;
        std::string error;
        EXPECT_TRUE(solve::parse_hole_list(list, b, error)) << error;
        return b;
    };
    struct Case {
        Bits start, end;
        std::uint64_t positions;
        double seconds;
    };
    const Bits no_symmetry = holes("1-14,16-19,21,24-28,32-35,37");
    const Case cases[] = {
        {no_symmetry, holes("5,31"), std::uint64_t{2} << 20, 1e9},  // the position bound
        {holes("3-37"), holes("1,24,26,28"), std::uint64_t{2} << 20, 1e9},
        {no_symmetry, holes("5,31"), ~std::uint64_t{0}, 0.05},  // the time bound alone
    };
    for (const Case& c : cases) {
        solve::SolveLimits limits;
        limits.quick_search_positions = c.positions;
        limits.quick_search_seconds = c.seconds;
        limits.threads = 2;
        std::uint64_t depth_first = 0;
        bool exact_started = false;
        try {
            solve::solve_board(c.start, c.end, limits, [&](const solve::SearchProgress& p) {
                if (p.phase == solve::Phase::depth_first) {
                    depth_first = p.positions;
                } else {
                    exact_started = true;
                    solve::request_stop();
                }
            });
        } catch (const solve::Interrupted&) {}
        solve::clear_stop();
        EXPECT_TRUE(exact_started);
        if (c.positions != ~std::uint64_t{0}) {
            EXPECT_LE(depth_first, c.positions + 4096);
        }
    }
}

// A cap too small for the levels stops the search with what it needed; a stop request ends it.
TEST(SolveExact, StopsForMemoryAndForAnInterrupt) {
    const Bits start = solve::standard_board();
    const Bits end = Bits{1} << 9 | Bits{1} << 11 | Bits{1} << 13;  // holes 10, 12, 14
    solve::ExactOptions small;
    small.memory_bytes = std::size_t{1} << 20;
    try {
        solve::exact_search(start, end, small);
        FAIL() << "1 MiB held every level";
    } catch (const solve::OutOfMemory& e) {
        EXPECT_GT(e.needed_bytes, e.cap_bytes);
        EXPECT_EQ(e.cap_bytes, small.memory_bytes);
    }
    solve::CountLimits count_small;
    count_small.memory_bytes = std::size_t{1} << 20;
    EXPECT_THROW(solve::count_levels(start, count_small), solve::OutOfMemory);

    solve::request_stop();
    EXPECT_THROW(solve::exact_search(start, end), solve::Interrupted);
    EXPECT_THROW(solve::count_levels(start), solve::Interrupted);
    solve::clear_stop();
}

// A worker's failure comes back to the caller once every thread is joined, never a terminate.
TEST(SolveThreads, AFailingWorkerIsJoinedAndRethrown) {
    std::atomic<int> finished{0};
    EXPECT_THROW(solve::run_threads(4,
                                    [&](std::size_t t) {
                                        if (t == 2) throw std::bad_alloc();
                                        ++finished;
                                    }),
                 std::bad_alloc);
    EXPECT_EQ(finished, 3);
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

// A level keeps 27 bits of a scrambled key and names its slice by the rest: the scramble must
// come undone for every board, the full one and the empty one included.
TEST(SolveTables, LevelKeysComeBackWhole) {
    std::mt19937_64 rng(27);
    std::vector<Bits> keys = {0, solve::all_holes, 1, Bits{1} << 36};
    for (int i = 0; i < 10000; ++i) keys.push_back(rng() & solve::all_holes);
    for (Bits key : keys) {
        const Bits mixed = solve::mix_key(key);
        EXPECT_EQ(solve::key_at(solve::slice_of_mixed(mixed), solve::low_of_mixed(mixed)), key);
    }
}

// A level's children are exactly the boards one jump away that pass the pagoda sets (any
// image of them, where the reduction says so), keyed by the group: on parents with pegs to
// spare and on parents already short in a set, on both sides, as keys and as bit sets.
TEST(SolveTables, ChildrenAreKeptExactlyAsTheReductionSays) {
    const solve::Geometry& geo = solve::geometry();
    auto passes = [](Bits b, const solve::Reduction& r) {
        for (std::size_t k = 0; k < r.pagodas.size(); ++k)
            if (solve::peg_count(b & r.pagodas[k]) < r.need[k]) return false;
        return true;
    };
    std::mt19937_64 rng(5);
    for (int t = 0; t < 1200; ++t) {
        solve::Reduction r;
        r.group = t % 3 == 0 ? std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7} : t % 3 == 1 ? std::vector<int>{0, 4} : std::vector<int>{0};
        r.any_image = t % 2 == 0 && r.group.size() > 1;
        r.complement_keys = t % 5 == 0;
        Bits toward = 0;
        while (solve::peg_count(toward) < 4 + t % 8) toward |= Bits{1} << (rng() % 37);
        for (Bits p : geo.pagodas)
            if (solve::peg_count(toward & p) > 0 && r.pagodas.size() < 16) {
                r.pagodas.push_back(p);
                r.need.push_back(solve::peg_count(toward & p));
            }
        Bits b = 0;
        while (solve::peg_count(b) < 10 + static_cast<int>(rng() % 12)) b |= Bits{1} << (rng() % 37);
        const Bits key = solve::key_for(b, r);
        const Bits parent = solve::position_of(key, r);
        std::set<Bits> expected;
        for (const solve::Jump& j : geo.jumps) {
            if (!solve::can_jump(parent, j)) continue;
            const Bits c = parent ^ j.mask;
            bool keep = passes(c, r);
            for (int g : r.group) keep = keep || (r.any_image && passes(geo.transform(g, c), r));
            if (keep) expected.insert(solve::key_for(c, r));
        }
        solve::Level level = solve::Level::of(key);
        solve::ExpandOptions options;
        solve::MemoryBudget budget(std::size_t{1} << 30, options.threads);
        const solve::Level next = solve::expand(level, r, options, budget);
        std::set<Bits> got;
        for (std::size_t s = 0; s < solve::slice_count; ++s)
            for (solve::Low low : next.slices[s]) got.insert(solve::key_at(s, low));
        ASSERT_EQ(got, expected) << "round " << t;
        // The same children as a bit set over the boards of their peg count and class (keys of
        // one level share a class when the group fixes an end, as in the search; not here).
        const bool one_class = std::all_of(expected.begin(), expected.end(), [&](Bits k) {
            return solve::position_class(k) == solve::position_class(*expected.begin());
        });
        if (t % 5 == 0 && !expected.empty() && one_class && solve::peg_count(*expected.begin()) <= 12) {
            const solve::DenseIndex index(solve::peg_count(*expected.begin()), solve::position_class(*expected.begin()));
            options.dense = &index;
            const solve::Level dense = solve::expand(level, r, options, budget);
            EXPECT_EQ(dense.size(), expected.size());
            for (Bits k : expected) EXPECT_TRUE(dense.contains(k));
        }
    }
}

// A dense level numbers the boards of its peg count and class one to one onto 0 .. size - 1,
// and gives back, row by row, exactly the boards put in it; a board of another level is refused.
TEST(SolveTables, DenseLevelsNumberEveryBoardOnce) {
    // Boards of 3 pegs (every one of them) and of 34 (their complements), and samples of 8
    // and of 18 (the widest levels: numbered only).
    std::mt19937_64 rng(18);
    for (const int pegs : {3, 34, 8, 18}) {
        std::vector<std::vector<Bits>> by_class(16);
        if (pegs == 8 || pegs == 18) {
            for (int i = 0; i < 5000; ++i) {
                Bits b = 0;
                while (solve::peg_count(b) < pegs) b |= Bits{1} << (rng() % 37);
                by_class[static_cast<std::size_t>(solve::position_class(b))].push_back(b);
            }
        } else {
            for (int a = 0; a < 37; ++a)
                for (int b = a + 1; b < 37; ++b)
                    for (int c = b + 1; c < 37; ++c) {
                        const Bits three = Bits{1} << a | Bits{1} << b | Bits{1} << c;
                        const Bits board = pegs == 3 ? three : solve::all_holes & ~three;
                        by_class[static_cast<std::size_t>(solve::position_class(board))].push_back(board);
                    }
        }
        for (int cls = 0; cls < 16; ++cls) {
            const solve::DenseIndex index(pegs, cls);
            auto& boards = by_class[static_cast<std::size_t>(cls)];
            std::sort(boards.begin(), boards.end());
            boards.erase(std::unique(boards.begin(), boards.end()), boards.end());
            std::set<std::uint64_t> numbers;
            for (Bits b : boards) {
                const std::uint64_t n = index.rank(b);
                ASSERT_LT(n, index.size()) << pegs << " pegs, class " << cls;
                numbers.insert(n);
            }
            EXPECT_EQ(numbers.size(), boards.size()) << "two boards share a number";
            EXPECT_THROW(index.rank(boards.front() ^ 1), std::logic_error);
            if (pegs == 18) continue;
            if (pegs != 8) {
                EXPECT_EQ(index.size(), boards.size()) << "every number is a board";
            }
            solve::DenseSet set(index);
            for (std::size_t i = 0; i < boards.size(); i += 2) set.insert(&boards[i], 1);
            std::vector<Bits> back;
            for (const auto& piece : index.pieces(64))
                index.for_each_row(piece, [&](const solve::DenseIndex::Row& row) {
                    set.for_each_in(row, [&](Bits b) { back.push_back(b); });
                });
            std::sort(back.begin(), back.end());
            std::vector<Bits> expected;
            for (std::size_t i = 0; i < boards.size(); i += 2) expected.push_back(boards[i]);
            EXPECT_EQ(back, expected) << pegs << " pegs, class " << cls;
            EXPECT_EQ(set.count(2), expected.size());
        }
    }
}

// A sample is about the size asked for (the whole level when that is no smaller) and a part
// of the level, and the same keys give the same sample whether they are held as sorted slices
// or as a bit set: the probe's thinned levels must be parts of the true ones.
TEST(SolveTables, SamplesArePartsOfTheirLevelOfTheSizeAskedFor) {
    solve::Reduction r;
    r.group = {0, 1, 2, 3, 4, 5, 6, 7};
    solve::ExpandOptions options;
    options.threads = 2;
    solve::MemoryBudget budget(std::size_t{1} << 30, options.threads);
    const Bits start = solve::standard_board();
    solve::Level level = solve::Level::of(solve::key_for(start, r));
    for (int jumps = 0; jumps < 7; ++jumps) level = solve::expand(level, r, options, budget);
    const solve::DenseIndex index(solve::peg_count(start) - 8, solve::position_class(start));
    options.dense = &index;
    const solve::Level dense = solve::expand(level, r, options, budget);
    options.dense = nullptr;
    const solve::Level sparse = solve::expand(level, r, options, budget);
    ASSERT_EQ(sparse.size(), 27948u);
    ASSERT_EQ(dense.size(), sparse.size());
    auto keys_of = [](const solve::Level& l) {
        std::vector<Bits> keys;
        for (std::size_t s = 0; s < solve::slice_count; ++s)
            for (solve::Low low : l.slices[s]) keys.push_back(solve::key_at(s, low));
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    for (const std::size_t want : {std::size_t{1}, std::size_t{200}, std::size_t{5000}, std::size_t{27948},
                                   std::size_t{100000}}) {
        const solve::Level sample = solve::sample_of(sparse, want, options.threads);
        const std::vector<Bits> keys = keys_of(sample);
        EXPECT_EQ(keys, keys_of(solve::sample_of(dense, want, options.threads))) << "want " << want;
        for (Bits k : keys) ASSERT_TRUE(sparse.contains(k)) << "want " << want << ": a key not on the level";
        if (want >= sparse.size())
            EXPECT_EQ(keys.size(), sparse.size()) << "want " << want;
        else if (want >= 200)
            EXPECT_NEAR(static_cast<double>(keys.size()), static_cast<double>(want), 0.25 * static_cast<double>(want))
                << "want " << want;
        else
            EXPECT_LE(keys.size(), 10u) << "want " << want;
    }
}

// A full table forgets some positions, but never reports one it was not given, and growing
// it keeps everything it still knew.
TEST(SolveTables, DeadTableForgetsButNeverInvents) {
    std::mt19937_64 rng(7);
    solve::DeadTable dead(64);
    std::vector<Bits> given, kept;
    for (int i = 0; i < 500; ++i) {
        const Bits key = rng() & solve::all_holes;
        given.push_back(key);
        dead.insert(key);
    }
    for (Bits key : given)
        if (dead.contains(key)) kept.push_back(key);
    EXPECT_GT(kept.size(), 16u);
    EXPECT_LT(kept.size(), given.size());
    for (int i = 0; i < 500; ++i) EXPECT_FALSE(dead.contains((rng() & solve::all_holes) | Bits{1} << 40));
    dead.grow(4096);
    for (Bits key : kept) EXPECT_TRUE(dead.contains(key));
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
