// SPDX-License-Identifier: MIT
// The 37-hole board as a bit set: hole layout, the jumps, the eight symmetries and their invariants.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "peg/geometry.h"

namespace solve {

// Bit i stands for hole number i + 1 (hole index i); 1 = a peg.
using Bits = std::uint64_t;

inline constexpr int hole_count = peg::hole_count;
inline constexpr Bits all_holes = (Bits{1} << hole_count) - 1;
inline constexpr int symmetry_count = 8;

inline int peg_count(Bits b) { return std::popcount(b); }
inline Bits hole_bit(int hole_index) { return Bits{1} << hole_index; }

// One jump: the peg at `from` jumps over `over` into `to` (hole indices).
struct Jump {
    int from = 0;
    int over = 0;
    int to = 0;
    Bits need = 0;  // from and over: both must hold a peg
    Bits to_bit = 0;
    Bits mask = 0;  // all three holes: a jump flips exactly these
};

inline bool can_jump(Bits b, const Jump& j) { return (b & j.need) == j.need && !(b & j.to_bit); }
// The reverse move: a peg in `to` goes back to `from` and brings back `over`.
inline bool can_unjump(Bits b, const Jump& j) { return (b & j.to_bit) && !(b & j.need); }

struct Geometry {
    std::array<int, hole_count> row{};
    std::array<int, hole_count> col{};
    std::vector<Jump> jumps;  // every jump of the board, in the order of peg::jumps
    // symmetry[g][i]: the hole index that hole index i goes to under symmetry g; g = 0 is the identity.
    std::array<std::array<int, hole_count>, symmetry_count> symmetry{};
    // The three diagonal colour classes in each direction: (row + col) mod 3 and (row - col) mod 3.
    std::array<Bits, 3> sum_class{};
    std::array<Bits, 3> diff_class{};
    // 0/1 pagoda functions: sets of holes into which no jump can add a peg without taking one
    // from the set, so the set's peg count never grows during a game.
    std::vector<Bits> pagodas;

    // Inline: the level builds call it for every parent under every symmetry.
    Bits transform(int g, Bits b) const {
        const auto& t = byte_table_[static_cast<std::size_t>(g)];
        return t[0][b & 0xff] | t[1][(b >> 8) & 0xff] | t[2][(b >> 16) & 0xff] | t[3][(b >> 24) & 0xff] |
               t[4][(b >> 32) & 0xff];
    }

private:
    friend const Geometry& geometry();
    Geometry();
    // transform's images of each byte of a board.
    static constexpr int byte_chunks = (hole_count + 7) / 8;
    static_assert(byte_chunks == 5, "transform looks up five bytes of a board");
    std::array<std::array<std::array<Bits, 256>, byte_chunks>, symmetry_count> byte_table_{};
};

const Geometry& geometry();

// The position class: four parities that no jump changes (the rule of three).
int position_class(Bits b);

// The smallest image of b under the symmetries in `group`: one key per equivalence class.
Bits canonical(Bits b, const std::vector<int>& group);

// The symmetries that map `b` onto itself (always holds the identity, first).
std::vector<int> stabilizer(Bits b);

}  // namespace solve
