// SPDX-License-Identifier: MIT
// The prospect screen: contour map, legend and risk line, and the three-dimensional view.
#include "oil/display.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "oil/game.h"
#include "oil/numbers.h"
#include "oil/string_ops.h"

namespace oil {

namespace {

constexpr int risk_row = 19;
constexpr int progress_row = 22;
constexpr int highest_colour = 15;

const std::string column_header = "     A B C D E F G H I J K L M N O P Q";
const std::string command_line = "  <E>XIT, 3D<M>AP, <N>EW PROSPECT, <D>RILL";

// Constants of the projection, held as singles: grid spacing, origin, the two
// horizontal axes (cos 30 and sin 30 for x; a quarter and 0.4330127 for y) and
// the vertical scale of a point's height.
constexpr int view_spacing = 33;
constexpr int view_origin_x = 100, view_origin_y = 180;
constexpr double view_cos = 0.8660254f, view_sin = 0.5f;
constexpr double view_column_rise = 0.25f, view_row_rise = 0.4330127f;
constexpr double view_height_scale = 0.80254f;

// Text colours go up to 15; a point standing far above the crest (only centre
// points set the crest) can give a higher band, shown in the colour of 15.
int text_colour_of(int band) { return std::clamp(band, 0, highest_colour); }

// Blanks the progress line and starts it again with text.
void restart_progress_line(Console& console, const std::string& text) {
    console.locate(progress_row, 1);
    console.print_text(spaces(26));
    console.end_line();
    console.locate(progress_row, 1);
    console.print_text(text);
    console.end_line();
}

}  // namespace

std::int16_t contour_class(const Prospect& p, int r, int c) {
    const double interval = p.contour_interval;
    const double a = (p.depth_grid[r][c] - p.lowest_depth) / interval;
    const double b = (p.depth_grid[r - 1][c] - p.lowest_depth) / interval;
    return to_int(std::floor(std::floor(a + b + 2) / 2));
}

void show_prospect(Game& game) {
    Console& console = game.console;
    const Prospect& p = game.prospect;
    const bool ega = !game.cga_display;

    console.clear_screen();
    if (ega) {
        console.set_screen_mode(colour_graphics_mode);
        console.load_palette(map_palette);
    } else {
        console.set_screen_mode(mono_graphics_mode);
    }
    console.set_window(window_left, window_top, window_right, window_bottom);

    // The two texts fill row 1 exactly, which moves the cursor to row 2 at once;
    // the end_line after them goes on to row 3, so the map is placed with locate.
    console.print_text(column_header);
    console.print_text(command_line);
    console.end_line();

    console.locate(2, 1);
    for (int r = last_grid_index; r >= 1; --r) {
        console.print_formatted("##", r);
        console.print_text("  ");
        for (int c = 0; c < grid_points; ++c) {
            const int cell_class = contour_class(p, r, c);
            if (ega) console.set_text_colour(text_colour_of(cell_class));
            console.print_formatted("##", cell_class - 1);
        }
        console.end_line();
    }

    // Legend: each band's index and the depth at its bottom, in the band's colour.
    console.print_text(" ");
    const int bands = to_int(static_cast<double>(p.relief) / p.contour_interval);
    for (int i = 0; i <= bands; ++i) {
        if (ega) console.set_text_colour(text_colour_of(i + 1));
        console.print_number(i);
        console.print_number(to_int(p.lowest_depth + i * p.contour_interval));
    }
    console.end_line();

    // Every later text of the prospect is printed in this colour.
    if (ega) console.set_text_colour(5);
    console.locate(risk_row, 1);
    console.print_text("RISK FACTOR FOR THIS AREA IS");
    console.print_number(p.risk_factor);
    console.end_line();
}

void project_view_row(const Prospect& p, int r, ViewPoints& points) {
    const float ry = to_single(view_spacing * (r - last_grid_index));
    const float hy = to_single(view_sin * ry);
    const float vy = to_single(view_row_rise * ry);
    for (int c = 0; c < grid_points; ++c) {
        const float cx = to_single(view_spacing * (c - last_grid_index));
        const std::int16_t e = to_int(p.depth_grid[r][c] - p.lowest_depth);
        points.view_x[r][c] = to_int(view_origin_x + std::floor(view_cos * cx - hy));
        points.view_y[r][c] =
            to_int(view_origin_y + std::floor(view_column_rise * cx + vy + view_height_scale * e));
    }
}

int view_band_colour(const Prospect& p, double depth) {
    const double band = std::floor(1 + (depth - p.lowest_depth) / p.contour_interval);
    return static_cast<int>(static_cast<long long>(band) & highest_colour);
}

ViewProgress progress_line(Console& console) {
    return [&console, shown = std::optional<ViewStage>{}](ViewStage stage, int row) mutable {
        if (stage == ViewStage::done) {
            console.locate(progress_row, 1);
            console.print_text(spaces(20));
            console.end_line();
            shown.reset();
            return;
        }
        if (shown != stage) {
            restart_progress_line(console, stage == ViewStage::projecting ? "processing row            " : "row");
            shown = stage;
        }
        console.locate(progress_row, stage == ViewStage::projecting ? 16 : 7);
        console.print_number(row);
        console.end_line();
    };
}

void show_3d_view(Game& game, const ViewProgress& progress) {
    Console& console = game.console;
    const Prospect& p = game.prospect;
    const bool ega = !game.cga_display;
    const auto& depth = p.depth_grid;

    ViewPoints points;
    for (int r = 0; r < grid_points; ++r) {
        progress(ViewStage::projecting, r);
        project_view_row(p, r, points);
    }

    const auto& vx = points.view_x;
    const auto& vy = points.view_y;
    // Back to front, so nearer segments overwrite farther ones where they cross.
    for (int r = last_grid_index; r >= 0; --r) {
        progress(ViewStage::drawing, r);
        for (int c = 0; c < grid_points; ++c) {
            const bool back = r < last_grid_index;
            const bool left = c > 0;
            const int px = vx[r][c], py = vy[r][c];
            const int rx = back ? vx[r + 1][c] : px, ry = back ? vy[r + 1][c] : py;
            const int kx = left ? vx[r][c - 1] : px, ky = left ? vy[r][c - 1] : py;
            // A point higher than its back-left neighbour faces away: dotted.
            const int behind_y = back && left ? vy[r + 1][c - 1] : py;
            const int style = py > behind_y ? dotted_style : solid_style;

            int colour_a = 1, colour_b = 1;
            if (ega) {
                // Means of two depths in double: their sum may leave 16 bits.
                colour_a = view_band_colour(
                    p, back ? (depth[r + 1][c] + depth[r][c]) / 2.0 : depth[r][c]);
                colour_b = view_band_colour(
                    p, c < last_grid_index ? (depth[r][c + 1] + depth[r][c]) / 2.0 : depth[r][c]);
            }
            console.draw_line(px, py, kx, ky, colour_a, style);
            console.draw_line(px, py, rx, ry, colour_b, style);
        }
    }

    progress(ViewStage::done, 0);
    console.locate(risk_row, 1);
}

}  // namespace oil
