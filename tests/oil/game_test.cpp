// SPDX-License-Identifier: MIT
// The game flow: title, the display question, the command loop and the ends of the game.
#include <gtest/gtest.h>

#include <string>

#include "game_session.h"
#include "oil/game.h"
#include "oil/wells.h"

namespace oil {
namespace {

using testing::padded;
using testing::Session;

constexpr int game_ended = 0, script_ran_out = 3;

// From a prospect on the EGA (unless keys answer otherwise) into the command loop.
void prospect_then_commands(Game& game) {
    start_prospect(game);
    command_loop(game);
}

TEST(SelectsCga, OnlyTheLetterC) {
    const std::pair<const char*, bool> cases[] = {
        {"C", true}, {"c", true}, {"CGA", false}, {"", false}, {"E", false}, {"cc", false},
        {"c ", false}, {"e", false}};
    for (const auto& [answer, cga] : cases) EXPECT_EQ(selects_cga(answer), cga) << '"' << answer << '"';
}

TEST(RunGame, TitleThenTheDisplayQuestion) {
    Session s("");
    EXPECT_EQ(s.play([](Game& g) { run_game(g); }), script_ran_out);
    const char* title[] = {
        "GUSHERQUEST: VERSION 1.1",
        nullptr,
        nullptr,
        "",
        " This version includes automatic accounting with running balance.",
        "",
        "Please see GUSH.DOC for information about the enhanced version with",
        "automatic cashflow tracking and detailed financial statements.",
        "",
        "Your beginning account is $5,000,000. Don't forget that new",
        "prospects and redrilling old locations cost extra. Happy Hunting.",
        "",
        "",
        " EGA (E) OR CGA (C)? ",
    };
    for (int r = 1; r <= 14; ++r)
        if (title[r - 1]) {
            EXPECT_EQ(s.row(r), padded(title[r - 1])) << "row " << r;
        }
    // The two credits lines, indented by 13 and 10 blanks.
    EXPECT_EQ(s.row(2).find_first_not_of(' '), 13u);
    EXPECT_EQ(s.row(3).find_first_not_of(' '), 10u);
    EXPECT_EQ(s.machine.video.mode(), 2);
    EXPECT_EQ(s.game.balance, 5000000.0f);
    EXPECT_EQ(s.game.place_names[0], " PARIS!");
    EXPECT_EQ(s.game.place_names[10], " NEW ZEALAND!");
    EXPECT_EQ(s.game.prize_names[3], "ORDER THE FERRARI!");
    EXPECT_EQ(s.game.prize_names[10], "BUY THE 7TH FLEET!");
}

TEST(StartProspect, DisplayAnswerChoosesTheScreen) {
    const std::pair<const char*, int> cases[] = {
        {"c<ret>", 6}, {"C<ret>", 6}, {"  c<ret>", 6}, {"CGA<ret>", 16},
        {"<ret>", 16}, {"e<ret>", 16}, {"c,x<ret>", 6}};
    for (const auto& [keys, mode] : cases) {
        Session s(keys);
        EXPECT_EQ(s.play(start_prospect), -1) << keys;
        EXPECT_EQ(s.machine.video.mode(), mode) << keys;
        EXPECT_EQ(s.game.cga_display, mode == 6) << keys;
    }
}

TEST(StartProspect, GeneratesThenShowsTheMap) {
    Session s("<ret>");
    s.console.set_screen_mode(text_mode);
    EXPECT_EQ(s.play(start_prospect), -1);
    // Both grids came from the console's generator: corners at the offset, pay >= 0.
    const Prospect& p = s.game.prospect;
    EXPECT_EQ(p.depth_grid[0][0], p.depth_offset);
    EXPECT_EQ(p.depth_grid[16][16], p.depth_offset);
    EXPECT_EQ(s.row(1).substr(0, 38), "     A B C D E F G H I J K L M N O P Q");
    EXPECT_EQ(s.row(19).substr(0, 28), "RISK FACTOR FOR THIS AREA IS");
}

TEST(StartProspect, SameClockSameProspect) {
    Session a("<ret>"), b("c<ret>"), later("<ret>", pc::AdapterKind::vga, -1, 5000);
    a.play(start_prospect);
    b.play(start_prospect);
    later.play(start_prospect);
    EXPECT_EQ(a.game.prospect.depth_grid, b.game.prospect.depth_grid);
    EXPECT_EQ(a.game.prospect.pay_grid, b.game.prospect.pay_grid);
    EXPECT_NE(a.game.prospect.depth_grid, later.game.prospect.depth_grid);
}

TEST(CommandLoop, AnyKeyShowsTheBalanceAndClearsTheMessageRows) {
    Session s("<ret> ");
    EXPECT_EQ(s.play(prospect_then_commands), script_ran_out);
    EXPECT_EQ(s.row(23), padded("YOUR ACCOUNT BALANCE IS $ 5000000       "));
    for (int r = 19; r <= 22; ++r) EXPECT_EQ(s.row(r), padded("")) << "row " << r;  // risk line gone
    EXPECT_EQ(s.row(1).substr(38), "  <E>XIT, 3D<M>AP, <N>EW PROSPECT, <D>RILL");
    EXPECT_EQ(s.console.cursor_row(), 19);
}

TEST(CommandLoop, NewProspectChargesTheLeaseAndAMonth) {
    Session s("<ret>n");
    s.game.total_monthly_income = 2500;
    s.game.total_monthly_expense = 1000;
    EXPECT_EQ(s.play(prospect_then_commands), script_ran_out);
    EXPECT_EQ(s.game.balance, 5000000.0f - 1000 - 10000 + 2500);
    // The display question again, on a cleared text screen.
    EXPECT_EQ(s.machine.video.mode(), 2);
    EXPECT_EQ(s.row(1), padded(""));
    EXPECT_EQ(s.row(2), padded(" EGA (E) OR CGA (C)? "));

    Session lower("<ret>N<ret> ");
    EXPECT_EQ(lower.play(prospect_then_commands), script_ran_out);
    EXPECT_EQ(lower.row(23), padded("YOUR ACCOUNT BALANCE IS $ 4990000       "));
}

TEST(CommandLoop, QuitQuestion) {
    const std::pair<const char*, int> cases[] = {
        {"<ret>ey<ret>", game_ended},      {"<ret>EYES<ret>", game_ended},
        {"<ret>e  y<ret>", game_ended},    {"<ret>en<ret>", script_ran_out},
        {"<ret>e<ret>", script_ran_out},   {"<ret>ed<ret>", script_ran_out},
        {"<ret>e no<ret>", script_ran_out}};
    for (const auto& [keys, status] : cases) {
        Session s(keys);
        EXPECT_EQ(s.play(prospect_then_commands), status) << keys;
    }
    Session asked("<ret>e");
    EXPECT_EQ(asked.play(prospect_then_commands), script_ran_out);
    EXPECT_EQ(asked.row(20), padded("DO YOU WANT TO QUIT? "));
    // An answer starting with D goes on to drilling, which asks for the location.
    Session drill("<ret>edrill<ret>");
    EXPECT_EQ(drill.play(prospect_then_commands), script_ran_out);
    EXPECT_EQ(drill.game.command_key, "D");
    EXPECT_EQ(drill.row(21), padded("LOCATION ? "));
}

// Long replies on the prospect screen, wherever the question stands, never
// scroll it: the map keeps its rows, row 24 stays blank, and the next well's
// marker lands on its own cell (Q16: row 2, column 38), not in the legend.
TEST(CommandLoop, LongRepliesNeverScrollTheProspectScreen) {
    struct Case {
        const char* what;
        std::uint32_t ticks;
        std::string keys;
    };
    const Case cases[] = {
        {"completion question after one log line", 6, "E<ret>DH5<ret>" + std::string(200, 'y') + "<ret>"},
        {"completion question after three log lines", 16067, "E<ret>DB1<ret>" + std::string(101, 'y') + "<ret>"},
        {"location after empty answers", 1000, "E<ret>D<ret><ret><ret><ret>A1" + std::string(100, 'x') + "<ret>"},
        {"quit question", 1000, "E<ret>E" + std::string(300, 'n') + "<ret>"},
    };
    for (const auto& c : cases) {
        Session s(c.keys + " DQ16<ret>", pc::AdapterKind::vga, -1, c.ticks);
        EXPECT_EQ(s.play([](Game& g) { run_game(g); }), script_ran_out) << c.what;
        EXPECT_EQ(s.row(2).substr(0, 2), "16") << c.what << ": map row 16 is gone";
        EXPECT_EQ(s.row(24), padded("")) << c.what;
        const int marker = static_cast<unsigned char>(s.row(2)[37]);
        EXPECT_TRUE(marker == 219 || marker == 176) << c.what << ": no marker at Q16, found " << marker;
        EXPECT_EQ(s.row(23).substr(0, 25), "YOUR ACCOUNT BALANCE IS $") << c.what;
    }
}

// Status, ticks used, and the screen kept: the machine starts in the EGA mode,
// so ending the program does not clear the screen.
TEST(CommandLoop, EndsOfTheGame) {
    struct Case {
        float balance, drilling_cost;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {0.5f, 0, game_ended, "YOU'RE OUT OF CASH. SORRY, NO CREDIT FOR YOU."},
        {-20000, 0, game_ended, "YOU'RE OUT OF CASH. SORRY, NO CREDIT FOR YOU."},
        {1, 0, script_ran_out, ""},
        {1, 1, script_ran_out, ""},
        {6000, 6000.5f, game_ended, "NOT ENOUGH CASH TO DRILL. SORRY, NO CREDIT."},
        {6000, 5999, script_ran_out, ""},
    };
    Session going_on("<ret>m", pc::AdapterKind::vga, 16);
    EXPECT_EQ(going_on.play(prospect_then_commands), script_ran_out);
    const std::uint32_t ticks_to_go_on = going_on.machine.ticks();
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.balance) + " " + std::to_string(k.drilling_cost));
        Session s("<ret>m", pc::AdapterKind::vga, 16);
        s.game.balance = k.balance;
        s.game.drilling_cost = k.drilling_cost;
        EXPECT_EQ(s.play(prospect_then_commands), k.status);
        EXPECT_EQ(s.row(19), padded(k.message));
        // The pause of five seconds is 91 ticks, which the virtual clock counts out.
        const std::uint32_t extra_ticks = s.machine.ticks() - ticks_to_go_on;
        if (k.status == game_ended) {
            EXPECT_GE(extra_ticks, 91u);
            EXPECT_LE(extra_ticks, 93u);
        } else {
            EXPECT_EQ(extra_ticks, 0u);
        }
    }
}

TEST(ChargeMonth, ExpensesCostAndIncome) {
    Session s("");
    s.game.balance = 100000;
    s.game.total_monthly_income = 12000.5f;
    s.game.total_monthly_expense = 3000;
    charge_month(s.game, 10000);
    EXPECT_EQ(s.game.balance, 99000.5f);
    EXPECT_EQ(s.game.total_monthly_income, 12000.5f);  // no decline here
    // Above 2^24 dollars a single holds only even amounts.
    s.game.balance = 16777216;
    s.game.total_monthly_income = 1;
    s.game.total_monthly_expense = 0;
    charge_month(s.game, 0);
    EXPECT_EQ(s.game.balance, 16777216.0f);
}

}  // namespace
}  // namespace oil
