// SPDX-License-Identifier: MIT
// Values of gusherquest's rules checked by their own numbers: the drilled mark, the prize's threshold, an error's number, the view's window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game_session.h"
#include "oil/display.h"
#include "oil/numbers.h"
#include "oil/wells.h"

namespace oil {
namespace {

using testing::Session;

TEST(RuleValues, ADrilledPointHoldsMinusOne) {
    Session s("C7<ret>");
    s.console.set_screen_mode(text_mode);
    for (auto& row : s.game.prospect.depth_grid) row.fill(-6000);
    s.console.locate(19, 1);
    s.play(drill_well);
    EXPECT_EQ(s.game.prospect.depth_grid[7][2], -1);
}

TEST(RuleValues, ANetJustAboveTenThousandEarnsThePrize) {
    Well well;
    well.monthly_net = 10000.5f;
    well.oil_rate = 100;
    RewardNames places, prizes;
    prizes.fill("");
    prizes[0] = "ORDER THE 'VETTE!";
    const CompletionNotes notes = completion_notes(well, places, prizes, [] { return 0.0; });
    ASSERT_EQ(notes.lines.size(), 1u);
    EXPECT_EQ(notes.lines[0].at(0), "ORDER THE 'VETTE!");
}

TEST(RuleValues, DividingByZeroIsError11) {
    try {
        divide(1, 0);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, 11);
    }
}

// The map screen's window, world x -1050 to 375 and y -425 to 350 over the whole
// screen: every point of a flat frame lands on the pixel worked out from those numbers.
TEST(RuleValues, TheViewsPointsLandWhereTheWindowPutsThem) {
    Session s("");
    Prospect& p = s.game.prospect;
    p.lowest_depth = -8000;
    p.contour_interval = 1;
    p.relief = 0;
    for (auto& row : p.depth_grid) row.fill(-8000);
    for (auto& row : p.pay_grid) row.fill(0);
    show_prospect(s.game);
    show_3d_view(s.game, progress_line(s.console));
    ViewPoints v;
    for (int r = 0; r < grid_points; ++r) project_view_row(p, r, v);
    int off = 0;
    for (int r = 0; r < grid_points; ++r)
        for (int c = 0; c < grid_points; ++c) {
            const int x = static_cast<int>(std::nearbyint((v.view_x[r][c] + 1050.0) * 639 / 1425));
            const int y = static_cast<int>(std::nearbyint(349 - (v.view_y[r][c] + 425.0) * 349 / 775));
            off += s.pixel(x, y) == 0;
        }
    EXPECT_EQ(off, 0) << "grid points whose pixel is not lit";
}

}  // namespace
}  // namespace oil
