// SPDX-License-Identifier: MIT
// The prospect screen: contour classes, the map, legend and risk line, and the 3-D view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game_session.h"
#include "oil/display.h"

namespace oil {
namespace {

using testing::padded;
using testing::Session;

// A hand-made prospect: every column c stands at band c % 8 (interval 10 from
// -20000), with a few cells that test the rounding of the class, and one point
// far above the crest on column Q.
Prospect banded_prospect() {
    Prospect p;
    p.lowest_depth = -20000;
    p.contour_interval = 10;
    p.relief = 70;
    p.crest_depth = -19930;
    p.risk_factor = 3;
    for (int r = 0; r < grid_points; ++r)
        for (int c = 0; c < grid_points; ++c)
            p.depth_grid[r][c] = static_cast<std::int16_t>(p.lowest_depth + 10 * (c % 8));
    // Row label 1 covers grid rows 1 and 0: means of 1.0 and 0.95 bands.
    p.depth_grid[1][2] = -20000 + 5;
    p.depth_grid[0][2] = -20000 + 15;
    p.depth_grid[1][3] = -20000 + 4;
    p.depth_grid[0][3] = -20000 + 15;
    // Thirty bands up: rows labelled 11 and 10 show 15 at Q.
    p.depth_grid[10][16] = -20000 + 300;
    return p;
}

TEST(ContourClass, BandOfTheMeanPlusOne) {
    struct Case {
        int lower, upper;  // the two depths above the lowest, feet
        int interval;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 10, 1},     // both at the lowest depth: digit 0
        {70, 70, 10, 8},   // both at the crest of a relief of 70: digit 7
        {10, 10, 1, 11},   // relief 10, interval 1: the crest shows 10
        {4, 15, 10, 1},    // mean 0.95 bands
        {5, 15, 10, 2},    // mean exactly 1 band
        {0, 19, 10, 1},    // mean 0.95 again, the other way round
        {3, 0, 1, 2},      // interval 1 from a relief of 3 ft or less
    };
    for (const auto& k : cases) {
        Prospect p;
        p.lowest_depth = -5000;
        p.contour_interval = static_cast<std::int16_t>(k.interval);
        p.depth_grid[4][6] = static_cast<std::int16_t>(-5000 + k.lower);
        p.depth_grid[3][6] = static_cast<std::int16_t>(-5000 + k.upper);
        EXPECT_EQ(contour_class(p, 4, 6), k.expected) << k.lower << ", " << k.upper << " / " << k.interval;
    }
}

// The expected text of the map of banded_prospect, rows 1 to 19.
std::vector<std::string> banded_screen() {
    std::vector<std::string> rows;
    rows.push_back("     A B C D E F G H I J K L M N O P Q  <E>XIT, 3D<M>AP, <N>EW PROSPECT, <D>RILL");
    const std::string plain = " 0 1 2 3 4 5 6 7 0 1 2 3 4 5 6 7 0";
    for (int r = 16; r >= 1; --r) {
        std::string cells = plain;
        if (r == 11 || r == 10) cells = " 0 1 2 3 4 5 6 7 0 1 2 3 4 5 6 715";
        if (r == 2) cells = " 0 1 1 1 4 5 6 7 0 1 2 3 4 5 6 7 0";  // grid rows 2 and 1
        if (r == 1) cells = " 0 1 1 0 4 5 6 7 0 1 2 3 4 5 6 7 0";
        rows.push_back(padded((r < 10 ? " " : "") + std::to_string(r) + "  " + cells));
    }
    // Eight pairs of five-digit depths need 81 columns: the last depth went to
    // row 19, where the risk line covers it.
    rows.push_back(padded("  0 -20000  1 -19990  2 -19980  3 -19970  4 -19960  5 -19950  6 -19940  7 "));
    rows.push_back(padded("RISK FACTOR FOR THIS AREA IS 3 "));
    return rows;
}

TEST(ShowProspect, MapLegendAndRiskLineOnBothDisplays) {
    for (int cga : {0, 1}) {
        SCOPED_TRACE(cga ? "CGA" : "EGA");
        Session s("");
        s.game.prospect = banded_prospect();
        s.game.cga_display = cga != 0;
        s.console.set_screen_mode(text_mode);
        show_prospect(s.game);

        EXPECT_EQ(s.machine.video.mode(), cga ? 6 : 16);
        const auto expected = banded_screen();
        for (int r = 1; r <= 19; ++r) EXPECT_EQ(s.row(r), expected[r - 1]) << "row " << r;
        EXPECT_EQ(s.console.cursor_row(), 20);
        EXPECT_EQ(s.cursor_col(), 1);

        if (cga) {
            for (int r = 1; r <= 19; ++r)
                for (int c = 1; c <= 80; ++c)
                    if (s.row(r)[c - 1] != ' ') {
                        EXPECT_EQ(s.colour_at(r, c), 1) << r << "," << c;
                    }
            continue;
        }
        EXPECT_EQ(s.palette(), map_palette);
        EXPECT_EQ(s.colour_at(1, 6), 15);   // header: the mode's own colour
        EXPECT_EQ(s.colour_at(2, 2), 15);   // first label too
        EXPECT_EQ(s.colour_at(2, 6), 1);    // A16, band 0
        EXPECT_EQ(s.colour_at(2, 20), 8);   // H16, band 7
        EXPECT_EQ(s.colour_at(3, 2), 1);    // later labels: the colour of the cell before
        EXPECT_EQ(s.colour_at(8, 38), 15);  // Q11, class 16, shown in colour 15
        EXPECT_EQ(s.colour_at(17, 10), 2);  // C1, mean of one band exactly
        EXPECT_EQ(s.colour_at(18, 3), 1);   // legend pair 0
        EXPECT_EQ(s.colour_at(18, 73), 8);  // legend pair 7
        EXPECT_EQ(s.colour_at(19, 1), 5);   // risk line and all later messages
        s.console.print_text("W");
        EXPECT_EQ(s.colour_at(s.console.cursor_row(), s.cursor_col() - 1), 5);
    }
}

TEST(ShowProspect, FlatProspectWithTheMendedInterval) {
    // Relief 0: an interval of 0 would divide by zero; with 1 the map is all 0.
    Session s("");
    Prospect& p = s.game.prospect;
    p.lowest_depth = p.crest_depth = -10500;
    p.relief = 0;
    p.contour_interval = 1;
    for (auto& row : p.depth_grid) row.fill(-10500);
    s.console.set_screen_mode(text_mode);
    show_prospect(s.game);
    EXPECT_EQ(s.row(2), padded("16   0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"));
    EXPECT_EQ(s.row(18), padded("  0 -10500 "));
}

TEST(ProjectView, EdgesOfTheFrame) {
    Prospect flat;
    flat.lowest_depth = -8000;
    for (auto& row : flat.depth_grid) row.fill(-8000);
    ViewPoints v;
    for (int r = 0; r < grid_points; ++r) project_view_row(flat, r, v);
    EXPECT_EQ(v.view_x[16][16], 100);
    EXPECT_EQ(v.view_x[16][0], -358);
    EXPECT_EQ(v.view_x[0][16], 364);
    EXPECT_EQ(v.view_y[16][16], 180);
    EXPECT_EQ(v.view_y[0][0], -181);

    // Height raises a point by 0.80254 of its feet above the lowest depth.
    Prospect raised = flat;
    raised.depth_grid[16][16] = -8000 + 100;
    project_view_row(raised, 16, v);
    EXPECT_EQ(v.view_y[16][16], 180 + 80);
}

TEST(ViewBandColour, MeansAndLowFourBits) {
    Prospect p;
    p.lowest_depth = -20100;
    p.contour_interval = 10;
    // Two depths of -20000: their mean, not a wrapped 16-bit sum.
    EXPECT_EQ(view_band_colour(p, (-20000 + -20000) / 2.0), 11);
    EXPECT_EQ(view_band_colour(p, -20100), 1);
    EXPECT_EQ(view_band_colour(p, -20100 + 155), 0);  // band 16
    EXPECT_EQ(view_band_colour(p, -20100 + 165), 1);  // band 17
}

// Pixel of a world point on the prospect screen's window.
std::pair<int, int> pixel_of(double x, double y, int height) {
    const double col = std::nearbyint((x - window_left) * 639 / (window_right - window_left));
    const double row = std::nearbyint((height - 1) - (y - window_bottom) * (height - 1) /
                                                        (window_top - window_bottom));
    return {static_cast<int>(col), static_cast<int>(row)};
}

struct ViewRun {
    explicit ViewRun(const Prospect& prospect, int cga) : s("") {
        s.game.prospect = prospect;
        s.game.cga_display = cga != 0;
        s.console.set_screen_mode(cga ? mono_graphics_mode : colour_graphics_mode);
        s.console.set_window(window_left, window_top, window_right, window_bottom);
        // The program's own progress line, with row 22 read after each count.
        const ViewProgress line = progress_line(s.console);
        show_3d_view(s.game, [&](ViewStage stage, int row) {
            line(stage, row);
            if (stage != ViewStage::done) progress.push_back(s.row(22));
        });
    }
    int count(int colour) const {
        int n = 0;
        for (int y = 0; y < s.machine.video.height(); ++y)
            for (int x = 0; x < s.machine.video.width(); ++x) n += s.pixel(x, y) == colour;
        return n;
    }
    Session s;
    std::vector<std::string> progress;
};

TEST(Show3dView, ProgressCountsUpThenDownAndIsWipedAtTheEnd) {
    const ViewRun run(banded_prospect(), 0);
    ASSERT_EQ(run.progress.size(), 34u);
    for (int r = 0; r <= 16; ++r)
        EXPECT_EQ(run.progress[r], padded("processing row  " + std::to_string(r) + " "));
    for (int r = 16; r >= 0; --r)
        EXPECT_EQ(run.progress[17 + 16 - r], padded("row    " + std::to_string(r) + " "));
    EXPECT_EQ(run.s.row(22), padded(""));
    EXPECT_EQ(run.s.console.cursor_row(), 19);
    EXPECT_EQ(run.s.cursor_col(), 1);
}

TEST(Show3dView, FlatFrameCornersInTheRightHalf) {
    Prospect flat;
    flat.lowest_depth = -8000;
    for (auto& row : flat.depth_grid) row.fill(-8000);
    for (int cga : {0, 1}) {
        SCOPED_TRACE(cga ? "CGA" : "EGA");
        const ViewRun run(flat, cga);
        const int height = cga ? 200 : 350;
        // All bands are 1 on a flat prospect, and 1 is the CGA's only colour.
        const std::pair<int, int> corners[] = {{100, 180}, {-358, 48}, {364, -49}, {-94, -181}};
        for (auto [x, y] : corners) {
            const auto [px, py] = pixel_of(x, y, height);
            EXPECT_EQ(run.s.pixel(px, py), 1) << x << "," << y;
        }
        EXPECT_EQ(pixel_of(-358, 0, height).first, 310);
        EXPECT_EQ(pixel_of(364, 0, height).first, 634);
        EXPECT_GT(run.count(1), 2000);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 310; ++x) ASSERT_EQ(run.s.pixel(x, y), 0) << x << "," << y;
    }
}

TEST(Show3dView, RaisedPointDottedInItsBandColourOnEgaWhiteOnCga) {
    Prospect p;
    p.lowest_depth = -8000;
    p.contour_interval = 10;
    for (auto& row : p.depth_grid) row.fill(-8000);
    p.depth_grid[8][8] = -8000 + 200;  // the mean with a neighbour is band 11
    const ViewRun ega(p, 0), cga(p, 1);
    EXPECT_GT(ega.count(11), 20);
    EXPECT_EQ(cga.count(11), 0);
    // Dotted: along the segment up to the raised point, lit and unlit pixels alternate.
    ViewPoints v;
    for (int r = 0; r < grid_points; ++r) project_view_row(p, r, v);
    const auto [x0, y0] = pixel_of(v.view_x[9][8], v.view_y[9][8], 350);
    const auto [x1, y1] = pixel_of(v.view_x[8][8], v.view_y[8][8], 350);
    ASSERT_LT(y1, y0 - 20);  // nearly vertical, many rows
    int lit = 0, rows = 0;
    for (int y = y1 + 4; y < y0 - 4; ++y, ++rows) {
        const double t = double(y - y1) / (y0 - y1);
        const int x = static_cast<int>(std::nearbyint(x1 + t * (x0 - x1)));
        lit += ega.s.pixel(x, y) == 11 || ega.s.pixel(x - 1, y) == 11 || ega.s.pixel(x + 1, y) == 11;
    }
    EXPECT_GT(lit, rows / 3);
    EXPECT_LT(lit, rows * 3 / 4);
}

TEST(Show3dView, DrilledPointRunsOffTheTop) {
    Prospect p = banded_prospect();
    p.depth_grid[8][8] = drilled_mark;  // far above the window
    const ViewRun run(p, 1);
    int top_row_lit = 0;
    for (int x = 310; x < 640; ++x) top_row_lit += run.s.pixel(x, 0) != 0;
    EXPECT_GT(top_row_lit, 0);
}

}  // namespace
}  // namespace oil
