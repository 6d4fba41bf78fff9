// SPDX-License-Identifier: MIT
// Texts and colours of gusherquest that only a whole table shows: the title's credits, the reward names, the map's palette.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game_session.h"

namespace oil {
namespace {

using testing::padded;
using testing::Session;

constexpr int script_ran_out = 3;

TEST(ShownTables, TheTitleCreditsStandIndented) {
    Session s("");
    EXPECT_EQ(s.play([](Game& g) { run_game(g); }), script_ran_out);
    EXPECT_EQ(s.row(2), padded(std::string(13, ' ') + "An oil exploration game of maps, wells and money"));
    EXPECT_EQ(s.row(3), padded(std::string(10, ' ') + "Rebuilt for today's PC by the dosgames developers"));
}

// Every name of both tables, in its place: a well's net picks a prize by its
// index, and a holiday by a draw.
TEST(ShownTables, EveryRewardNameInItsPlace) {
    const std::array<const char*, 11> places = {
        " PARIS!",   " ST. THOMAS!", " THE BAHAMAS!", " PTO. VALLARTA!", " SWITZERLAND!", " ACAPULCO!",
        " JAMAICA!", " HAWAII!",     " MONTE CARLO!", " RIO!",           " NEW ZEALAND!"};
    const std::array<const char*, 11> prizes = {
        "ORDER THE 'VETTE!",  "ORDER THE MERCEDES!", "ORDER THE ROLLS!", "ORDER THE FERRARI!",
        "ORDER THE LAMBORGHINI!", "ORDER THE YACHT!", "ORDER THE LEARJET!", "BUILD THE MANSION!",
        "BUY AN ISLAND!",     "ORDER THE 747!",      "BUY THE 7TH FLEET!"};
    Session s("");
    s.play([](Game& g) { run_game(g); });
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(s.game.place_names[i], places[i]) << "place " << i;
        EXPECT_EQ(s.game.prize_names[i], prizes[i]) << "prize " << i;
    }
}

// The EGA map is shown through a palette of its own.
TEST(ShownTables, TheMapScreenLoadsTheMapPalette) {
    const std::array<int, 16> map_palette = {0, 1, 2, 4, 18, 13, 8, 7, 15, 15, 15, 15, 15, 15, 15, 15};
    Session s("<ret>");
    EXPECT_EQ(s.play([](Game& g) { run_game(g); }), script_ran_out);
    ASSERT_EQ(s.machine.video.mode(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(s.machine.video.palette_register(i), map_palette[i]) << "colour " << i;
}

}  // namespace
}  // namespace oil
