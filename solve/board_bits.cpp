// SPDX-License-Identifier: MIT
// Builds the solver's tables once from the board's geometry: jump masks, symmetry maps, colour
// classes and pagoda sets.
#include "solve/board_bits.h"

#include <algorithm>

#include "peg/geometry.h"

namespace solve {

namespace {

// Image of grid cell c under symmetry g (four turns, then four mirrors); the grid's centre
// stays put.
constexpr peg::Cell map_cell(int g, peg::Cell c) {
    constexpr int last = peg::grid_size - 1;
    switch (g) {
        case 0: return c;
        case 1: return {c.col, last - c.row};
        case 2: return {last - c.row, last - c.col};
        case 3: return {last - c.col, c.row};
        case 4: return {c.row, last - c.col};
        case 5: return {last - c.row, c.col};
        case 6: return {c.col, c.row};
        default: return {last - c.col, last - c.row};
    }
}

// The canonical forms assume that every symmetry of the square maps the board onto itself.
constexpr bool symmetries_keep_the_board() {
    for (int g = 0; g < symmetry_count; ++g)
        for (int h = 1; h <= hole_count; ++h)
            if (peg::hole_at(map_cell(g, peg::cell_of(h))) < 1) return false;
    return true;
}
static_assert(symmetries_keep_the_board(), "the board's shape must have the square's eight symmetries");

// Grows `set` until every jump into it takes a peg from it, branching on which of the
// jump's two source holes joins; gives up beyond max_size holes.
void grow_pagoda(const std::vector<Jump>& jumps, Bits set, int max_size, std::vector<Bits>& out) {
    for (const Jump& j : jumps) {
        if ((set & j.to_bit) && !(set & j.need)) {
            if (peg_count(set) >= max_size) return;
            grow_pagoda(jumps, set | hole_bit(j.from), max_size, out);
            grow_pagoda(jumps, set | hole_bit(j.over), max_size, out);
            return;
        }
    }
    out.push_back(set);
}

}  // namespace

Geometry::Geometry() {
    for (int i = 0; i < hole_count; ++i) {
        row[i] = peg::cell_of(i + 1).row;
        col[i] = peg::cell_of(i + 1).col;
    }
    for (const peg::Jump& pj : peg::jumps) {
        Jump j;
        j.from = pj.from - 1;
        j.over = pj.over - 1;
        j.to = pj.to - 1;
        j.need = hole_bit(j.from) | hole_bit(j.over);
        j.to_bit = hole_bit(j.to);
        j.mask = j.need | j.to_bit;
        jumps.push_back(j);
    }

    for (int g = 0; g < symmetry_count; ++g) {
        for (int i = 0; i < hole_count; ++i) {
            symmetry[g][i] = peg::hole_at(map_cell(g, peg::cell_of(i + 1))) - 1;
        }
        for (int chunk = 0; chunk < byte_chunks; ++chunk) {
            for (int v = 0; v < 256; ++v) {
                Bits out = 0;
                for (int k = 0; k < 8; ++k) {
                    const int i = chunk * 8 + k;
                    if ((v >> k & 1) && i < hole_count) out |= hole_bit(symmetry[g][i]);
                }
                byte_table_[g][chunk][v] = out;
            }
        }
    }

    for (int i = 0; i < hole_count; ++i) {
        sum_class[(row[i] + col[i]) % 3] |= hole_bit(i);
        diff_class[(row[i] - col[i] + 3 * peg::grid_size) % 3] |= hole_bit(i);
    }

    // Small pagoda sets grown from every hole; larger ones rarely prune anything the small
    // ones miss and cost a test at every node.
    for (int i = 0; i < hole_count; ++i) grow_pagoda(jumps, hole_bit(i), 12, pagodas);
    std::sort(pagodas.begin(), pagodas.end());
    pagodas.erase(std::unique(pagodas.begin(), pagodas.end()), pagodas.end());
}

const Geometry& geometry() {
    static const Geometry g;
    return g;
}

int position_class(Bits b) {
    const Geometry& geo = geometry();
    // A jump covers three consecutive diagonals of each direction and changes the peg count
    // of every colour by one, so the parity of the sum of any two colours never changes.
    const int a = peg_count(b & (geo.sum_class[0] | geo.sum_class[1])) & 1;
    const int c = peg_count(b & (geo.sum_class[1] | geo.sum_class[2])) & 1;
    const int d = peg_count(b & (geo.diff_class[0] | geo.diff_class[1])) & 1;
    const int e = peg_count(b & (geo.diff_class[1] | geo.diff_class[2])) & 1;
    return a | c << 1 | d << 2 | e << 3;
}

Bits canonical(Bits b, const std::vector<int>& group) {
    const Geometry& geo = geometry();
    Bits best = b;
    for (int g : group) best = std::min(best, geo.transform(g, b));
    return best;
}

std::vector<int> stabilizer(Bits b) {
    const Geometry& geo = geometry();
    std::vector<int> group;
    for (int g = 0; g < symmetry_count; ++g)
        if (geo.transform(g, b) == b) group.push_back(g);
    return group;
}

}  // namespace solve
