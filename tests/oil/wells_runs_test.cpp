// SPDX-License-Identifier: MIT
// Whole headless runs of gusherquest that drill: wells completed, declined, plugged and
// dry, a new prospect, and the three ends of the game, checked against kept screens.
// UPDATE_EXPECTED=1 rewrites the kept screens from the current program (check the diff).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_session.h"
#include "tests/support/kept_screens.h"
#include "tests/support/own_folder.h"

namespace oil {
namespace {

using testing::padded;
using testing::Session;

struct WholeRun {
    const char* name;
    int ticks;  // PC_TICKS: which prospects come up
    std::string keys;
    int dumps;
    const char* last_message;  // row 19 as the game ends
    const char* last_balance;  // row 23 as the game ends
};

constexpr int game_ended = 0;

// A shallow prospect (about 5,100 ft) with pay: refused answers, two completions
// (the first well then declines), a redrill, a declined well, a dry hole, a new
// prospect and the quit question.
const WholeRun quit_run{
    "quit", 300,
    "<ret>DZ9<ret>A0<ret><ret>H8<ret><dump><ret><dump>DH8<ret>H9<ret><ret><dump>"
    "DP14<ret>n<ret><dump>DA1<ret><dump>N<ret> <dump>EY<ret>",
    6, "DO YOU WANT TO QUIT? Y", nullptr};

// A deep prospect (about 20,100 ft): a declined well, a water well that is plugged,
// dry holes, and a last declined well that takes the balance below zero.
const WholeRun out_of_cash_run{
    "out_of_cash", 7500,
    "<ret>DH8<ret>n<ret><dump>DG7<ret><ret><dump>DA1<ret>DQ16<ret>DP2<ret><dump>DI9<ret>n<ret><dump> ",
    4, "YOU'RE OUT OF CASH. SORRY, NO CREDIT FOR YOU.", "YOUR ACCOUNT BALANCE IS $-143355"};

// The same deep prospect: dry holes until the balance no longer covers the last well.
const WholeRun no_credit_run{
    "no_credit", 7500,
    "<ret>DH8<ret>n<ret>DA1<ret>DQ16<ret>DP2<ret>DB2<ret>DC3<ret><dump>DD4<ret><dump> ",
    2, "NOT ENOUGH CASH TO DRILL. SORRY, NO CREDIT.", "YOUR ACCOUNT BALANCE IS $ 164780"};

TEST(WellRuns, ProgramScreensMatchTheKeptDumps) {
    for (const WholeRun* run : {&quit_run, &out_of_cash_run, &no_credit_run}) {
        SCOPED_TRACE(run->name);
        // Each run in its own folder: the suite's cases share one working folder.
        const support::OwnFolder folder(std::string("wells_runs_") + run->name);
        std::ofstream("keys.txt") << run->keys;
        const std::string command = "PC_DISPLAY=headless PC_KEYS=keys.txt PC_DUMP=d PC_TICKS=" +
                                    std::to_string(run->ticks) + " " BUILD_DIR "/gusherquest";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), game_ended);
        for (int i = 1; i <= run->dumps; ++i) {
            const std::string got = "d-" + std::to_string(i) + ".txt";
            const std::string kept = std::string(TEST_DATA_DIR "/wells_screens/") + run->name + "-" +
                                     std::to_string(i) + ".txt";
            support::expect_kept_screen_file(got, kept);
        }
        EXPECT_FALSE(std::filesystem::exists("d-" + std::to_string(run->dumps + 1) + ".txt"));
    }
}

// The program clears the screen as it ends; on a machine that starts in the EGA
// mode the last screen stays, with the message of the end.
TEST(WellRuns, TheGameEndsWithItsMessage) {
    for (const WholeRun* run : {&quit_run, &out_of_cash_run, &no_credit_run}) {
        SCOPED_TRACE(run->name);
        Session s(run->keys, pc::AdapterKind::vga, 16, static_cast<std::uint32_t>(run->ticks));
        EXPECT_EQ(s.play([](Game& game) { run_game(game); }), game_ended);
        if (run == &quit_run) {
            EXPECT_EQ(s.row(20), padded(run->last_message));
        } else {
            EXPECT_EQ(s.row(19), padded(run->last_message));
            EXPECT_EQ(s.row(23), padded(std::string(run->last_balance) + "      "));
        }
    }
}

}  // namespace
}  // namespace oil
