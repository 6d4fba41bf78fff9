// The jump rules as the game states them, on grid cells, kept apart from the solver's own tables.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace solve_test {

// Rows of 3, 5, 7, 7, 7, 5, 3 holes, numbered left to right, top to bottom, centre 19 at (4, 4).
inline int hole_at(int r, int c) {
  static const int first_col[9] = {0, 3, 2, 1, 1, 1, 2, 3, 0};
  static const int length[9] = {0, 3, 5, 7, 7, 7, 5, 3, 0};
  static const int before[9] = {0, 0, 3, 8, 15, 22, 29, 34, 37};
  if (r < 1 || r > 7 || c < first_col[r] || c >= first_col[r] + length[r]) return 0;
  return before[r] + (c - first_col[r]) + 1;
}

inline void cell_of(int hole, int& r, int& c) {
  struct Cells {
    int row[38] = {}, col[38] = {};
    Cells() {
      for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 7; ++j)
          if (const int h = hole_at(i, j)) {
            row[h] = i;
            col[h] = j;
          }
    }
  };
  static const Cells cells;
  r = cells.row[hole];
  c = cells.col[hole];
}

inline bool has_peg(std::uint64_t b, int hole) { return hole > 0 && (b >> (hole - 1) & 1); }

// A jump from `from` to `to` (hole numbers): two holes along a row or column, over a peg,
// into an empty hole. Gives false and leaves b alone when it is refused.
inline bool try_jump(std::uint64_t& b, int from, int to) {
  if (from < 1 || from > 37 || to < 1 || to > 37) return false;
  int fr, fc, tr, tc;
  cell_of(from, fr, fc);
  cell_of(to, tr, tc);
  const int dr = std::abs(tr - fr), dc = std::abs(tc - fc);
  if (!((dr == 2 && dc == 0) || (dr == 0 && dc == 2))) return false;
  const int over = hole_at((fr + tr) / 2, (fc + tc) / 2);
  if (!has_peg(b, from) || !has_peg(b, over) || has_peg(b, to)) return false;
  b &= ~(std::uint64_t{1} << (from - 1));
  b &= ~(std::uint64_t{1} << (over - 1));
  b |= std::uint64_t{1} << (to - 1);
  return true;
}

struct PlainJump {
  int from, to;
};

inline const std::vector<PlainJump>& all_plain_jumps() {
  static const std::vector<PlainJump> jumps = [] {
    std::vector<PlainJump> v;
    for (int from = 1; from <= 37; ++from)
      for (int to = 1; to <= 37; ++to) {
        std::uint64_t b = (std::uint64_t{1} << 37) - 1;
        b &= ~(std::uint64_t{1} << (to - 1));
        if (try_jump(b, from, to)) v.push_back({from, to});
      }
    return v;
  }();
  return jumps;
}

}  // namespace solve_test
