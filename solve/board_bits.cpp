// SPDX-License-Identifier: MIT
// Builds the solver's tables once from the board's geometry: jump masks, symmetry maps, colour
// classes and pagoda sets.
#include "solve/board_bits.h"

#include <algorithm>

#include "peg/geometry.h"

namespace solve {

namespace {

// Image of grid cell (r, c) under symmetry g; the centre (4, 4) stays put.
void map_cell(int g, int r, int c, int& out_r, int& out_c) {
    switch (g) {
        case 0:
            out_r = r;
            out_c = c;
            break;
        case 1:
            out_r = c;
            out_c = 8 - r;
            break;
        case 2:
            out_r = 8 - r;
            out_c = 8 - c;
            break;
        case 3:
            out_r = 8 - c;
            out_c = r;
            break;
        case 4:
            out_r = r;
            out_c = 8 - c;
            break;
        case 5:
            out_r = 8 - r;
            out_c = c;
            break;
        case 6:
            out_r = c;
            out_c = r;
            break;
        default:
            out_r = 8 - c;
            out_c = 8 - r;
            break;
    }
}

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
            int r = 0, c = 0;
            map_cell(g, row[i], col[i], r, c);
            symmetry[g][i] = peg::hole_at(r, c) - 1;
        }
        for (int chunk = 0; chunk < 5; ++chunk) {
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
        diff_class[(row[i] - col[i] + 9) % 3] |= hole_bit(i);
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
