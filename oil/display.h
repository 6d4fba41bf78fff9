// SPDX-License-Identifier: MIT
// The prospect screen: contour map, legend and risk line, and the three-dimensional view.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "oil/console.h"
#include "oil/geology.h"

namespace oil {

struct Game;

// The palette of the map's bands on the EGA: black, blue, green, red, bright
// green, violet, dark blue, light grey, and a pale blue-white for 8 to 15.
inline constexpr Palette map_palette{0, 1, 2, 4, 18, 13, 8, 7, 15, 15, 15, 15, 15, 15, 15, 15};

// World coordinates of the prospect screen: the map's text on the left, the view on the right.
inline constexpr float window_left = -1050, window_top = 350, window_right = 375,
                       window_bottom = -425;

// The cell of the map in row label r (1 to 16) and column c (0 to 16) covers the
// grid points [r][c] and [r - 1][c]: one more than the band of their mean depth,
// so 1 for the deepest band and about 8 at the crest. Shown as the digit class - 1.
std::int16_t contour_class(const Prospect& prospect, int r, int c);

// Switches to the chosen graphics screen and shows the map, legend and risk line.
// Returns with the cursor at row 20, column 1.
void show_prospect(Game& game);

// World positions of the grid points in the three-dimensional view, [r][c].
struct ViewPoints {
    Grid view_x{};
    Grid view_y{};
};

// Projects grid row r: row 16 and column 16 meet at (100, 180), lower rows move
// down to the right, lower columns down to the left, and height raises a point.
void project_view_row(const Prospect& prospect, int r, ViewPoints& points);

// The colour of the view's band for a depth (which may be a mean of two):
// floor(1 + (depth - lowest_depth) / contour_interval), in its low four bits.
int view_band_colour(const Prospect& prospect, double depth);

// How far the three-dimensional view has got: each grid row as it is
// projected (0 up to 16), each as it is drawn (16 down to 0), then the end.
enum class ViewStage { projecting, drawing, done };
using ViewProgress = std::function<void(ViewStage stage, int row)>;

// The M command's progress line: "processing row" and the count on row 22
// while rows are projected, "row" and the count while they are drawn, wiped at the end.
ViewProgress progress_line(Console& console);

// The M command: the reservoir top as a wire frame in the right half of the
// screen, drawn over what is there, each row reported to progress. Returns with
// the cursor at row 19, column 1.
void show_3d_view(Game& game, const ViewProgress& progress);

}  // namespace oil
