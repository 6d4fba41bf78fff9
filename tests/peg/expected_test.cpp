// SPDX-License-Identifier: MIT
// Whole tarnok screens compared with the expected dumps kept beside this file.
// UPDATE_EXPECTED=1 rewrites them from the current program (check the diff).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pc/render.h"
#include "tarnok_runs.h"
#include "tests/support/kept_screens.h"

namespace peg {
namespace {

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::function<std::string()> keys;
};

TEST(ExpectedScreens, MatchTheKeptDumps) {
    const auto game = testing::first_jump_game(testing::standard_pegs());
    const Case cases[] = {
        {"text_start", {"/C"}, [] { return std::string(); }},
        {"graphics_jump", {}, [] { return testing::KeyWriter().jump({17, 19}).keys; }},
        {"text_look_back", {"/C"},
         [&] { return testing::KeyWriter().jumps(game, 14).press("<pgup><up><up>").keys; }},
        {"text_loss", {"/C"}, [&] { return testing::KeyWriter().jumps(game, game.size()).keys; }},
    };
    for (const Case& k : cases) {
        testing::Session s(testing::from_title(k.keys()));
        s.run(k.args);
        support::expect_kept_screen(pc::text_dump(s.machine.video),
                                    std::string(TEST_DATA_DIR) + "/expected/" + k.name + ".txt");
    }
}

}  // namespace
}  // namespace peg
