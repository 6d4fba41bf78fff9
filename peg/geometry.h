// SPDX-License-Identifier: MIT
// The shape of tarnok's board: 37 holes on a 9 x 9 grid, hole numbers and grid
// cells both ways, and every jump the board allows. Constant tables, no screen.
#pragma once

#include <array>
#include <cstdint>

namespace peg {

inline constexpr int grid_size = 9;
inline constexpr int hole_count = 37;
inline constexpr int centre_hole = 19;

// A grid cell, row 0 at the top and column 0 at the left. Rows and columns 0 and
// 8 are a frame that never holds a hole, so a step from any hole stays on the grid.
struct Cell {
    int row = 0, col = 0;
    bool operator==(const Cell&) const = default;
};

// Holes per grid row 1 to 7, each row centred on the middle column.
inline constexpr std::array<int, 7> row_lengths = {3, 5, 7, 7, 7, 5, 3};

// The cell of each hole number 1 to 37, numbered along each row, rows from the
// top; element 0 is unused.
inline constexpr std::array<Cell, hole_count + 1> hole_cells = [] {
    std::array<Cell, hole_count + 1> cells{};
    int hole = 1;
    for (int r = 0; r < static_cast<int>(row_lengths.size()); ++r) {
        const int first_col = (grid_size - row_lengths[r]) / 2;
        for (int i = 0; i < row_lengths[r]; ++i) cells[hole++] = {r + 1, first_col + i};
    }
    return cells;
}();

// The board map: the hole number at each cell (row by row), -1 where there is none.
inline constexpr std::array<std::int8_t, grid_size * grid_size> board_map = [] {
    std::array<std::int8_t, grid_size * grid_size> map{};
    map.fill(-1);
    for (int h = 1; h <= hole_count; ++h) {
        map[hole_cells[h].row * grid_size + hole_cells[h].col] = static_cast<std::int8_t>(h);
    }
    return map;
}();

// The hole number at a cell, -1 when there is none or the cell is off the grid.
constexpr int hole_at(int row, int col) {
    if (row < 0 || row >= grid_size || col < 0 || col >= grid_size) return -1;
    return board_map[row * grid_size + col];
}
constexpr int hole_at(Cell c) { return hole_at(c.row, c.col); }
static_assert(hole_at(4, 4) == centre_hole && hole_at(1, 3) == 1 && hole_at(7, 5) == hole_count);

// The cell of a hole number 1 to 37.
constexpr Cell cell_of(int hole) { return hole_cells[hole]; }

constexpr bool is_hole_number(int value) { return value >= 1 && value <= hole_count; }

// One jump as hole numbers: the peg in from goes over the peg in over into to.
struct Jump {
    int from = 0, over = 0, to = 0;
    bool operator==(const Jump&) const = default;
};

// Each of the 46 lines of three holes is a jump either way.
inline constexpr int jump_count = 92;

// Every jump, by from hole and then left, up, right, down.
inline constexpr std::array<Jump, jump_count> jumps = [] {
    constexpr int steps[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    std::array<Jump, jump_count> list{};
    int n = 0;
    for (int h = 1; h <= hole_count; ++h) {
        const Cell c = hole_cells[h];
        for (const auto& s : steps) {
            const int over = hole_at(c.row + s[0], c.col + s[1]);
            const int to = hole_at(c.row + 2 * s[0], c.col + 2 * s[1]);
            if (over > 0 && to > 0) list[n++] = {h, over, to};
        }
    }
    return list;
}();
static_assert(jumps.back().from == hole_count, "every jump of the board is listed");

// The jump from one hole to another, if the board has one; over is 0 otherwise.
constexpr Jump jump_between(int from, int to) {
    for (const Jump& j : jumps) {
        if (j.from == from && j.to == to) return j;
    }
    return {from, 0, to};
}

}  // namespace peg
