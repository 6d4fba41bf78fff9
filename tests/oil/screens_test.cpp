// SPDX-License-Identifier: MIT
// Whole runs of gusherquest: the program typed from a key script, its screen dumps
// compared with the expected screens, and the pixels of the prospect screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_session.h"
#include "oil/display.h"
#include "pc/render.h"
#include "tests/support/kept_screens.h"

namespace oil {
namespace {

using testing::Session;

// From the title: the EGA map, the view, a new prospect on the CGA, its view,
// and the quit question answered yes.
TEST(Screens, HeadlessRunThroughMapViewAndNewProspect) {
    {
        std::ofstream keys("screens_keys.txt");
        keys << "<ret><dump>m<dump>n<dump>c<ret><dump>m<dump>ey<ret>";
    }
    std::remove("screens-1.txt");
    const std::string command = std::string("PC_DISPLAY=headless PC_KEYS=screens_keys.txt ") +
                                "PC_DUMP=screens PC_TICKS=1000 " BUILD_DIR "/gusherquest";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);  // ended by the quit question
    const char* expected[] = {"map-ega", "view-ega", "new-lease", "map-cga", "view-cga"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i]);
        support::expect_kept_screen_file("screens-" + std::to_string(i + 1) + ".txt",
                                         std::string(TEST_DATA_DIR "/screens/") + expected[i] + ".txt");
        EXPECT_TRUE(std::ifstream("screens-" + std::to_string(i + 1) + ".png").good());
    }
}

// The picture the dumps are made of: map digits in their bands' palette colours
// on the EGA, everything white on the CGA, the view only in the right half.
TEST(Screens, PixelsOfTheProspectScreen) {
    for (const char* keys : {"<ret>m", "c<ret>m"}) {
        SCOPED_TRACE(keys);
        Session s(keys);
        ASSERT_EQ(s.play([](Game& g) {
            start_prospect(g);
            command_loop(g);
        }), 3);
        const bool cga = s.game.cga_display;
        const pc::RgbImage image = pc::render_screen(s.machine.video);
        const int cell_height = cga ? 8 : 14;
        ASSERT_EQ(image.height, cga ? 200 : 350);

        for (int label = 16; label >= 1; --label) {
            for (int c = 0; c < grid_points; ++c) {
                const int cell_class = contour_class(s.game.prospect, label, c);
                const pc::Rgb want = cga ? pc::Rgb{255, 255, 255}
                                         : pc::ega_rgb(static_cast<std::uint8_t>(
                                               map_palette[std::min(cell_class, 15)]));
                const int x0 = (6 + 2 * c - 1) * 8, y0 = (18 - label - 1) * cell_height;
                int lit = 0;
                for (int y = y0; y < y0 + cell_height; ++y)
                    for (int x = x0; x < x0 + 8; ++x) {
                        const pc::Rgb got = image.at(x, y);
                        if (got == pc::Rgb{0, 0, 0}) continue;
                        ++lit;
                        ASSERT_EQ(got, want) << "label " << label << " column " << c;
                    }
                EXPECT_GT(lit, 4) << "label " << label << " column " << c;
            }
        }
        // The view: lines right of pixel column 310, in the rows above the messages.
        int view_lit = 0;
        for (int y = 0; y < 18 * cell_height; ++y)
            for (int x = 310; x < 640; ++x)
                if (y >= cell_height && image.at(x, y) != pc::Rgb{0, 0, 0}) {
                    ++view_lit;
                    if (cga) {
                        EXPECT_EQ(image.at(x, y), (pc::Rgb{255, 255, 255}));
                    }
                }
        EXPECT_GT(view_lit, 3000);
    }
}

}  // namespace
}  // namespace oil
