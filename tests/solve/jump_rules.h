// SPDX-License-Identifier: MIT
// The game's own jump rules (tarnok's check_jump on its board), for replaying the
// solver's answers and for a plain search to check it against.
#pragma once

#include <cstdint>
#include <vector>

#include "peg/board.h"
#include "peg/geometry.h"

namespace solve_test {

// The hole number at a grid cell, 0 when there is none.
inline int hole_at(int r, int c) {
    const int h = peg::hole_at(r, c);
    return h > 0 ? h : 0;
}

inline void cell_of(int hole, int& r, int& c) {
    r = peg::cell_of(hole).row;
    c = peg::cell_of(hole).col;
}

inline bool has_peg(std::uint64_t b, int hole) { return hole > 0 && (b >> (hole - 1) & 1); }

// The player selects the peg in `from` and presses RETURN on `to`: the game's check decides,
// and a made jump empties the from and middle holes and fills the target. Gives false and
// leaves b alone when the jump is refused.
inline bool try_jump(std::uint64_t& b, int from, int to) {
    if (from < 1 || from > peg::hole_count || to < 1 || to > peg::hole_count || !has_peg(b, from)) return false;
    peg::Board g;
    for (int i = 0; i < peg::hole_count; ++i) g.cur_board[i] = has_peg(b, i + 1) ? 1 : 0;
    peg::Cell sel, ptr;
    cell_of(from, sel.row, sel.col);
    cell_of(to, ptr.row, ptr.col);
    if (peg::check_jump(g, sel, ptr) != peg::JumpRefusal::none) return false;
    const peg::JumpCells cells = peg::jump_cells(sel, ptr);
    const int over = hole_at(cells.mid.row, cells.mid.col);
    b &= ~(std::uint64_t{1} << (from - 1));
    b &= ~(std::uint64_t{1} << (over - 1));
    b |= std::uint64_t{1} << (to - 1);
    return true;
}

// Every jump the game allows somewhere, as the three holes it touches.
struct PlainJump {
    int from, over, to;
};

inline const std::vector<PlainJump>& all_plain_jumps() {
    static const std::vector<PlainJump> jumps = [] {
        std::vector<PlainJump> v;
        for (int from = 1; from <= peg::hole_count; ++from)
            for (int to = 1; to <= peg::hole_count; ++to) {
                std::uint64_t b = (std::uint64_t{1} << peg::hole_count) - 1;
                b &= ~(std::uint64_t{1} << (to - 1));
                const std::uint64_t before = b;
                if (try_jump(b, from, to)) {
                    const std::uint64_t gone = before & ~b & ~(std::uint64_t{1} << (from - 1));
                    int over = 1;
                    while (!(gone >> (over - 1) & 1)) ++over;
                    v.push_back({from, over, to});
                }
            }
        return v;
    }();
    return jumps;
}

// The plain jump on bits, for the exhaustive search: same rules, without the game state.
inline bool plain_jump(std::uint64_t& b, const PlainJump& j) {
    if (!has_peg(b, j.from) || !has_peg(b, j.over) || has_peg(b, j.to)) return false;
    b ^= std::uint64_t{1} << (j.from - 1) | std::uint64_t{1} << (j.over - 1) | std::uint64_t{1} << (j.to - 1);
    return true;
}

}  // namespace solve_test
