// SPDX-License-Identifier: MIT
// Children of a dense level made a row at a time, against the game's plain jumps: full rows
// and thinned ones, boards and complements, pagoda sets that refuse some children.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "solve/dense_level.h"
#include "solve/levels.h"
#include "solve/row_children.h"
#include "tests/solve/jump_rules.h"

namespace {

using solve::Bits;

constexpr Bits low_mask = (Bits{1} << solve::DenseIndex::low_holes) - 1;

bool passes(Bits position, const solve::Reduction& r) {
    for (std::size_t i = 0; i < r.pagodas.size(); ++i)
        if (solve::peg_count(position & r.pagodas[i]) < r.need[i]) return false;
    return true;
}

// The boards a level holds are positions, or with complement_keys their complements.
Bits position_of_board(Bits board, const solve::Reduction& r) {
    return r.complement_keys ? solve::all_holes & ~board : board;
}

struct Rows {
    solve::DenseIndex parents_index, children_index;
    solve::DenseSet parents;
    std::vector<Bits> lows;   // the rows filled
    std::set<Bits> expected;  // every child the plain jumps and the pagoda sets allow
};

// Rows of boards of `pegs` pegs, every one of its row or every third, that the reduction keeps;
// the children are a peg fewer in positions (boards of a peg more with complements).
void fill(Rows& rows, const solve::Reduction& r, std::mt19937_64& rng) {
    std::vector<Bits> keys;
    for (Bits low : rows.lows) {
        const solve::DenseIndex::Row row = rows.parents_index.row_of(low);
        const bool thin = rng() % 2 == 0;
        for (std::uint32_t k = 0; k < row.length; ++k) {
            const Bits board = low | Bits{row.highs[k]} << solve::DenseIndex::low_holes;
            if ((thin && rng() % 3 != 0) || !passes(position_of_board(board, r), r)) continue;
            keys.push_back(board);
            const Bits position = position_of_board(board, r);
            for (const auto& j : solve_test::all_plain_jumps()) {
                Bits child = position;
                if (solve_test::plain_jump(child, j) && passes(child, r))
                    rows.expected.insert(position_of_board(child, r));
            }
        }
    }
    for (std::size_t i = 0; i < keys.size(); i += solve::DenseSet::batch)
        rows.parents.insert(keys.data() + i, std::min(solve::DenseSet::batch, keys.size() - i));
}

TEST(RowChildren, AgreeWithThePlainJumps) {
    const std::vector<Bits>& pagodas = solve::geometry().pagodas;
    std::mt19937_64 rng(18);
    const int pegs = 10, board_class = 5;
    for (const bool complement : {false, true}) {
        SCOPED_TRACE(complement ? "complements" : "boards");
        // Sets asked for about the pegs a board holds there on average: about half the boards
        // pass, and the children of those with none to spare are refused.
        solve::Reduction r;
        r.complement_keys = complement;
        for (std::size_t k = 0; k < pagodas.size(); k += pagodas.size() / 5) {
            r.pagodas.push_back(pagodas[k]);
            r.need.push_back(solve::peg_count(pagodas[k]) * pegs / solve::hole_count);
        }
        const int child_pegs = complement ? pegs + 1 : pegs - 1;
        Rows rows{solve::DenseIndex(pegs, board_class), solve::DenseIndex(child_pegs, board_class),
                  solve::DenseSet(solve::DenseIndex(pegs, board_class)), {}, {}};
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
        EXPECT_EQ(children.count(1), rows.expected.size());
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

}  // namespace
