// SPDX-License-Identifier: MIT
// The prospect: depth and pay grids, the levels derived from them, and their generation.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace oil {

// Points are addressed [r][c], each 0 to 16; column c is shown as the letter 65 + c.
inline constexpr int grid_points = 17;
inline constexpr int last_grid_index = grid_points - 1;
using Grid = std::array<std::array<std::int16_t, grid_points>, grid_points>;

// A drilled point holds this in depth_grid; no generated depth can equal it.
inline constexpr std::int16_t drilled_mark = -1;

inline constexpr int depth_roughness = 9;
inline constexpr int pay_roughness = 4;

// One prospect. A fresh (value-initialised) one has both grids all zero, as
// generate_prospect requires.
struct Prospect {
    Grid depth_grid{};  // top of the reservoir in feet, negative (-d for d feet down)
    Grid pay_grid{};    // net pay in feet; as a percentage, the porosity; 0 is barren
    std::int16_t centre_max = 0;    // largest centre point of depth_grid, before the offset
    std::int16_t depth_offset = 0;  // -20500 to -500, added to every depth
    std::int16_t crest_depth = 0;
    std::int16_t lowest_depth = 0;
    std::int16_t relief = 0;
    std::int16_t contour_interval = 1;  // at least 1, see generate_prospect
    std::int16_t gas_oil_contact = 0;
    float oil_water_contact = 0;
    std::int16_t barren_count = 0;  // pay cells that came out negative
    std::int16_t risk_factor = 1;   // 1 to 11
};

// What generation takes from the console: the draws of rnd, the reseed from the
// clock between the two grids, and its progress lines (a word and, unless
// number < 0, a number after it). Tests pass a plain generator and a line list.
struct GenerationServices {
    std::function<double()> rnd;
    std::function<void()> reseed;
    std::function<void(const std::string& word, int number)> progress_line;
};

// Midpoint displacement over phases 4 to 1 (steps 16 to 2). Only the corners are
// read before being written, so they keep what the grid held there (0). With
// track_centre, returns the largest value written to a centre point, starting
// from 0; otherwise 0. In each phase, progress_word is printed with the phase
// count (1 to 4) after pass progress_pass (2 or 3).
std::int16_t build_surface(Grid& grid, int roughness, bool track_centre,
                           const std::string& progress_word, int progress_pass,
                           const GenerationServices& services);

// Builds both grids and every level of prospect, whose grids must be all zero.
// One deliberate difference from a bare interval of relief / 7: a relief of 3 ft
// or less would give an interval of 0, and the map, legend and view divide by it,
// so the interval is at least 1.
void generate_prospect(Prospect& prospect, const GenerationServices& services);

// risk_factor for a count of barren cells: nearest(count / 25.6), at least 1.
std::int16_t risk_for(int barren_count);

}  // namespace oil
