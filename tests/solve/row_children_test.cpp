// SPDX-License-Identifier: MIT
// Children of a dense level made a row at a time, against the game's plain jumps: full rows
// and thinned ones, boards and complements, pagoda sets that refuse some children, levels that
// hold every image of their positions under a group of symmetries.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "solve/dense_level.h"
#include "solve/levels.h"
#include "solve/row_children.h"
#include "solve/run_control.h"
#include "tests/solve/jump_rules.h"

namespace {

using solve::Bits;

constexpr Bits low_mask = (Bits{1} << solve::DenseIndex::low_holes) - 1;

// Whether the position, or under a group one of its images, has what the sets need.
bool passes(Bits position, const solve::Reduction& r) {
    for (int g : r.group) {
        const Bits image = solve::geometry().transform(g, position);
        bool all = true;
        for (std::size_t i = 0; i < r.pagodas.size(); ++i) all &= solve::peg_count(image & r.pagodas[i]) >= r.need[i];
        if (all) return true;
    }
    return false;
}

// The boards a level holds are positions, or with complement_keys their complements.
Bits position_of_board(Bits board, const solve::Reduction& r) {
    return r.complement_keys ? solve::all_holes & ~board : board;
}

struct Rows {
    solve::DenseIndex parents_index, children_index;
    solve::DenseSet parents;
    std::vector<Bits> lows;   // the rows filled, with those their images fall on
    std::set<Bits> expected;  // every child the plain jumps and the pagoda sets allow
};

// Rows of boards of `pegs` pegs, every one of its row or every third, that the reduction
// keeps, and every image of each; the children are a peg fewer in positions (boards of a peg
// more with complements).
void fill(Rows& rows, const solve::Reduction& r, std::mt19937_64& rng) {
    std::set<Bits> boards;
    for (Bits low : rows.lows) {
        const solve::DenseIndex::Row row = rows.parents_index.row_of(low);
        const bool thin = rng() % 2 == 0;
        for (std::uint32_t k = 0; k < row.length; ++k) {
            const Bits board = low | Bits{row.highs[k]} << solve::DenseIndex::low_holes;
            if ((thin && rng() % 3 != 0) || !passes(position_of_board(board, r), r)) continue;
            for (int g : r.group) boards.insert(solve::geometry().transform(g, board));
        }
    }
    std::set<Bits> lows;
    for (Bits board : boards) {
        lows.insert(board & low_mask);
        const Bits position = position_of_board(board, r);
        for (const auto& j : solve_test::all_plain_jumps()) {
            Bits child = position;
            if (solve_test::plain_jump(child, j) && passes(child, r)) rows.expected.insert(position_of_board(child, r));
        }
    }
    rows.lows.assign(lows.begin(), lows.end());
    const std::vector<Bits> keys(boards.begin(), boards.end());
    for (std::size_t i = 0; i < keys.size(); i += solve::DenseSet::batch)
        rows.parents.insert(keys.data() + i, std::min(solve::DenseSet::batch, keys.size() - i));
}

TEST(RowChildren, AgreeWithThePlainJumps) {
    const std::vector<Bits>& pagodas = solve::geometry().pagodas;
    std::mt19937_64 rng(18);
    const int pegs = 10;
    // The group's images of the sets differ from the sets, so that a child is kept when it
    // passes any of their images.
    struct Case {
        bool complement;
        std::vector<int> group;
        const char* what;
    };
    const Case cases[] = {{false, {0}, "boards"},
                          {true, {0}, "complements"},
                          {false, {0, 4}, "boards, every image under a mirror"},
                          {true, {0, 1, 2, 3, 4, 5, 6, 7}, "complements, every image under all eight"}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        // Sets asked for about the pegs a board holds there on average: about half the boards
        // pass, and the children of those with none to spare are refused.
        solve::Reduction r;
        r.complement_keys = tc.complement;
        r.group = tc.group;
        for (std::size_t k = 0; k < pagodas.size(); k += pagodas.size() / 5) {
            r.pagodas.push_back(pagodas[k]);
            r.need.push_back(solve::peg_count(pagodas[k]) * pegs / solve::hole_count);
        }
        // A class the group keeps: a board's images are of the class of a board they all make
        // up. And some set that the group moves off the sets.
        Bits whole = 0;
        bool sets_move = false;
        for (int g : tc.group) {
            whole |= solve::geometry().transform(g, Bits{0x5a5a5a5a5});
            for (Bits p : r.pagodas)
                if (tc.group.size() > 1 && g == tc.group.back())
                    sets_move |= std::find(r.pagodas.begin(), r.pagodas.end(), solve::geometry().transform(g, p)) ==
                                 r.pagodas.end();
        }
        ASSERT_EQ(sets_move, tc.group.size() > 1);
        const int board_class = tc.group.size() == 1 ? 5 : solve::position_class(whole);
        const int child_pegs = tc.complement ? pegs + 1 : pegs - 1;
        Rows rows{solve::DenseIndex(pegs, board_class),
                  solve::DenseIndex(child_pegs, board_class),
                  solve::DenseSet(solve::DenseIndex(pegs, board_class)),
                  {},
                  {}};
        while (rows.lows.size() < 12) {
            // Few pegs below, so many above: long rows, many words each.
            const Bits low = rng() & rng() & low_mask;
            if (solve::peg_count(low) >= 2 && rows.parents_index.row_of(low).length > 0) rows.lows.push_back(low);
        }
        fill(rows, r, rng);
        ASSERT_FALSE(rows.expected.empty());

        const solve::RowTables tables(r);
        solve::DenseSet children(rows.children_index);
        solve::RowChildren maker(tables, rows.parents);
        for (Bits low : rows.lows) maker.add(rows.parents_index.row_of(low), children);
        ASSERT_EQ(children.count(1), rows.expected.size());
        for (Bits c : rows.expected) ASSERT_TRUE(children.contains(c)) << "missing child " << c;

        // A row meets a level that holds one of its children, and no other row's.
        const Bits low = rows.lows.front();
        solve::DenseSet alone(rows.children_index);
        solve::RowChildren only(tables, rows.parents);
        solve::DenseSet row_children(rows.children_index);
        only.add(rows.parents_index.row_of(low), row_children);
        std::vector<Bits> mine;
        for (Bits c : rows.expected)
            if (row_children.contains(c)) mine.push_back(c);
        ASSERT_FALSE(mine.empty());
        const Bits target = mine[rng() % mine.size()];
        alone.insert(&target, 1);
        Bits found = 0;
        EXPECT_TRUE(only.meet(rows.parents_index.row_of(low), alone, found));
        EXPECT_EQ(found, target);
        solve::DenseSet other(rows.children_index);
        for (Bits c : rows.expected)
            if (!row_children.contains(c)) {
                other.insert(&c, 1);
                break;
            }
        EXPECT_FALSE(only.meet(rows.parents_index.row_of(low), other, found));
    }
}

// A level that holds every image of its positions under a mirror, grown by expand and looked up
// by meets: wide enough to be grown a row at a time (its thinned rows a board at a time), or
// too narrow for rows; against the plain jumps on every board it holds, its size the positions
// it stands for.
TEST(RowChildren, LevelOfEveryImageAgreesWithThePlainJumps) {
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide" : "narrow");
        const int pegs = 8;
        solve::Reduction r;
        r.group = {0, 4};
        const std::vector<Bits>& pagodas = solve::geometry().pagodas;
        for (std::size_t k = 1; k < pagodas.size(); k += pagodas.size() / 4) {
            r.pagodas.push_back(pagodas[k]);
            r.need.push_back(solve::peg_count(pagodas[k]) * pegs / solve::hole_count / 2);
        }
        const Bits mirrored = Bits{0x5a5a5a5a5} | solve::geometry().transform(4, Bits{0x5a5a5a5a5});
        const int board_class = solve::position_class(mirrored);
        const solve::DenseIndex parents_index(pegs, board_class), children_index(pegs - 1, board_class);
        solve::Level parents;
        parents.dense = std::make_shared<solve::DenseSet>(parents_index);
        parents.images = r.group;
        solve::DenseSet expected(children_index);
        std::size_t positions = 0;
        std::vector<Bits> kept;
        // Whole positions are kept or left, by a hash of their key: when wide, most rows full,
        // those of an odd key's low part thinned to one board in 64 or so; when narrow, all thinned.
        for (Bits low = 0; low <= low_mask; ++low) {
            const solve::DenseIndex::Row row = parents_index.row_of(low);
            for (std::uint32_t k = 0; k < row.length; ++k) {
                const Bits board = low | Bits{row.highs[k]} << solve::DenseIndex::low_holes;
                const Bits key = solve::canonical(board, r.group);
                const Bits hash = solve::mix_key(key);
                if (!passes(board, r) || (wide ? hash % ((key & 1) ? 64 : 3) == 0 : hash % 16 != 0)) continue;
                kept.push_back(board);
                positions += key == board;
                for (const auto& j : solve_test::all_plain_jumps()) {
                    Bits child = board;
                    if (solve_test::plain_jump(child, j) && passes(child, r)) expected.insert(&child, 1);
                }
            }
        }
        for (std::size_t i = 0; i < kept.size(); i += solve::DenseSet::batch)
            parents.dense->insert(kept.data() + i, std::min(solve::DenseSet::batch, kept.size() - i));
        parents.dense_size = positions;
        ASSERT_EQ(positions >= std::size_t{1} << 18, wide) << "rows grow a level of 2^18 positions or more";

        solve::MemoryBudget budget(std::size_t{4} << 30, 2);
        solve::ExpandOptions options;
        options.threads = 2;
        options.dense = &children_index;
        const solve::Level children = solve::expand(parents, r, options, budget);
        ASSERT_TRUE(children.dense);
        std::size_t child_positions = 0;
        for (Bits low = 0; low <= low_mask; ++low) {
            const solve::DenseIndex::Row row = children_index.row_of(low);
            for (std::uint32_t k = 0; k < row.length; ++k) {
                const Bits board = low | Bits{row.highs[k]} << solve::DenseIndex::low_holes;
                ASSERT_EQ(children.contains(board), expected.contains(board)) << "child " << board;
                child_positions += expected.contains(board) && solve::canonical(board, r.group) == board;
            }
        }
        EXPECT_EQ(children.size(), child_positions);

        // A level of one child meets the parents, as a bit set of its images or as its key; one of
        // a board no parent leads to does not.
        Bits child = 0, stranger = 0;
        for (Bits low = 0; low <= low_mask && !(child && stranger); ++low) {
            const solve::DenseIndex::Row row = children_index.row_of(low);
            for (std::uint32_t k = 0; k < row.length; ++k) {
                const Bits board = low | Bits{row.highs[k]} << solve::DenseIndex::low_holes;
                Bits& pick = expected.contains(board) ? child : stranger;
                if (!pick && solve::canonical(board, r.group) != board) pick = board;
            }
        }
        ASSERT_TRUE(child && stranger);
        for (const Bits b : {child, stranger}) {
            solve::Level images;
            images.dense = std::make_shared<solve::DenseSet>(children_index);
            images.images = r.group;
            for (int g : r.group) {
                const Bits image = solve::geometry().transform(g, b);
                images.dense->insert(&image, 1);
            }
            solve::Level key = solve::Level::of(solve::canonical(b, r.group));
            for (solve::Level* other : {&images, &key}) {
                Bits found = 0;
                EXPECT_EQ(solve::meets(parents, r, options, budget, *other, found), b == child)
                    << (other == &key ? "key " : "images ") << b;
                if (b == child) {
                    EXPECT_EQ(solve::canonical(found, r.group), solve::canonical(b, r.group));
                }
            }
        }
    }
}

}  // namespace
