// SPDX-License-Identifier: MIT
// Drilling and completion on a headless screen: questions, refusals, logs, notes and the balance.
#include <gtest/gtest.h>

#include "game_session.h"
#include "oil/wells.h"

namespace oil {
namespace {

using testing::padded;
using testing::Session;

constexpr float start_balance = 5000000;

// A flat prospect: every point 6000 ft down with 20 ft of pay; oil (the water
// lies below the datum), the gas cap above the wells.
void flat_prospect(Game& game, int depth = -6000, int pay = 20) {
    for (auto& row : game.prospect.depth_grid) row.fill(static_cast<std::int16_t>(depth));
    for (auto& row : game.prospect.pay_grid) row.fill(static_cast<std::int16_t>(pay));
    game.prospect.depth_offset = static_cast<std::int16_t>(depth);
    game.prospect.gas_oil_contact = static_cast<std::int16_t>(depth + 1000);
    game.prospect.oil_water_contact = static_cast<float>(depth - 500);
}

// The D command on a fresh game: text screen, the cursor where the command loop leaves it.
struct Drilling : Session {
    explicit Drilling(const std::string& keys, float seed = 2.0f) : Session(keys) {
        console.set_screen_mode(text_mode);
        game.place_names = reward_places;
        game.prize_names = reward_prizes;
        flat_prospect(game);
        console.seed_random(seed);  // first draws 0.25, then .2813799...
    }
    int drill() {
        console.locate(19, 1);
        return play(drill_well);
    }
    int complete() {
        console.locate(20, 1);
        return play(complete_well);
    }
};

constexpr int script_ran_out = 3;
constexpr int returned = -1;

TEST(DrillWell, RefusedAnswersAskAgainAtRow19WithoutCharge) {
    for (const char* answer : {"R1", "A0", "A17", "1A", "C", "q99999", "@5"}) {
        Drilling d(std::string(answer) + "<ret>");
        const auto grid = d.game.prospect.depth_grid;
        ASSERT_EQ(d.drill(), script_ran_out) << answer;
        EXPECT_EQ(d.console.cursor_row(), 19) << answer;  // waiting after "LOCATION ? "
        EXPECT_EQ(d.cursor_col(), 12) << answer;
        EXPECT_EQ(d.row(19).substr(0, 11), "LOCATION ? ") << answer;
        EXPECT_EQ(d.row(20), padded("")) << answer;
        EXPECT_EQ(d.game.balance, start_balance) << answer;
        EXPECT_EQ(d.game.prospect.depth_grid, grid) << answer;
    }
}

TEST(DrillWell, AnEmptyAnswerAsksOnTheNextLine) {
    Drilling d("<ret>");
    ASSERT_EQ(d.drill(), script_ran_out);
    EXPECT_EQ(d.row(19), padded("LOCATION ? "));
    EXPECT_EQ(d.row(20), padded("LOCATION ? "));
    EXPECT_EQ(d.console.cursor_row(), 20);
}

TEST(DrillWell, EachRedrillCostsThePenalty) {
    Drilling d("c7<ret>C7<ret>");
    d.game.prospect.depth_grid[7][2] = drilled_mark;
    const auto depths = d.game.prospect.depth_grid;
    const auto pays = d.game.prospect.pay_grid;
    ASSERT_EQ(d.drill(), script_ran_out);
    EXPECT_EQ(d.game.balance, start_balance - 2000);
    // The second message and the question after it do not fit above row 23: the
    // message area is blanked and they start again at its top.
    EXPECT_EQ(d.row(19), padded("WE ALREADY DRILLED HERE!!"));
    EXPECT_EQ(d.row(20), padded("LOCATION ? "));
    EXPECT_EQ(d.row(21), padded(""));
    EXPECT_EQ(d.row(22), padded(""));
    EXPECT_EQ(d.game.prospect.depth_grid, depths);
    EXPECT_EQ(d.game.prospect.pay_grid, pays);
    EXPECT_EQ(d.game.drilling_cost, 0.0f);
}

// Asked again and again, the question must stay in the message area, rows 19 to
// 22: on row 23 it would hide the balance line, and an answer on row 24 would
// scroll the screen up, shifting the map under the markers still to come.
TEST(DrillWell, AskingAgainNeverScrollsTheMapNorHidesTheBalance) {
    struct Case {
        const char* what;
        std::string keys;
        std::vector<std::string> rows;  // rows 19 to 22 while the question waits
        float balance;
    };
    const std::string again = "WE ALREADY DRILLED HERE!!";
    const Case cases[] = {
        {"five empty answers", "<ret><ret><ret><ret><ret>", {"LOCATION ? ", "LOCATION ? ", "", ""}, start_balance},
        {"three redrills", "C7<ret>C7<ret>C7<ret>",
         {again, "LOCATION ? C7", again, "LOCATION ? "}, start_balance - 3000},
        {"five redrills", "C7<ret>C7<ret>C7<ret>C7<ret>C7<ret>",
         {again, "LOCATION ? C7", again, "LOCATION ? "}, start_balance - 5000},
        {"empty then redrills", "<ret>C7<ret>C7<ret>", {again, "LOCATION ? ", "", ""}, start_balance - 2000},
    };
    const std::string balance_line = "YOUR ACCOUNT BALANCE IS $ 5000000";
    for (const auto& c : cases) {
        for (const bool then_drill : {false, true}) {
            Drilling d(c.keys + (then_drill ? "D5<ret>" : ""));
            d.game.prospect.depth_grid[7][2] = drilled_mark;
            d.game.prospect.oil_water_contact = -5000;  // dry, so nothing more is asked
            d.console.locate(1, 1);
            d.console.print_text("TOP");
            d.console.locate(23, 1);
            d.console.print_text(balance_line);
            d.console.set_fixed_screen(true);  // as on the prospect screen
            ASSERT_EQ(d.drill(), then_drill ? returned : script_ran_out) << c.what;
            EXPECT_EQ(d.row(1), padded("TOP")) << c.what;
            if (then_drill) {
                // Row label 5 on screen row 13, column D's units digit in column 12.
                EXPECT_EQ(static_cast<unsigned char>(d.row(13)[11]), 219) << c.what;
                EXPECT_EQ(d.game.balance, c.balance - 180000) << c.what;
                continue;
            }
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(d.row(19 + i), padded(c.rows[static_cast<std::size_t>(i)])) << c.what << ", row " << 19 + i;
            }
            EXPECT_EQ(d.row(23), padded(balance_line)) << c.what;
            EXPECT_EQ(d.game.balance, c.balance) << c.what;
        }
    }
}

TEST(DrillWell, DryHoles) {
    struct Case {
        const char* what;
        int pay;
        float oil_water_contact;
        int marker;
        std::string row20, row21;
    };
    const std::string no_pay = "NO PAY ZONE! BETTER LOOK SOMEWHERE ELSE!";
    const Case cases[] = {
        {"porosity too low", 9, -6500.0f, 176, "POROSITY 9 %  THICKNESS 9 ", no_pay},
        {"barren", 0, -6500.0f, 176, "POROSITY 0 %  THICKNESS 0 ", no_pay},
        {"water above the datum", 10, -5999.5f, 219, "TOO LOW," + no_pay, ""},
        {"water at the datum", 10, -6000.0f, 219, no_pay, ""},
        {"too low and too little", 5, -5000.0f, 176, "POROSITY 5 %  THICKNESS 5 ", no_pay},
    };
    for (const auto& c : cases) {
        Drilling d("C7<ret>");
        d.game.prospect.pay_grid[7][2] = static_cast<std::int16_t>(c.pay);
        d.game.prospect.oil_water_contact = c.oil_water_contact;
        ASSERT_EQ(d.drill(), returned) << c.what;
        EXPECT_EQ(d.row(19), padded("DRILLING COST IS $ 180000 AT-6000 FT.")) << c.what;
        EXPECT_EQ(d.row(20), padded(c.row20)) << c.what;
        EXPECT_EQ(d.row(21), padded(c.row21)) << c.what;
        EXPECT_EQ(d.row(23), padded("YOUR ACCOUNT BALANCE IS $ 4820000       ")) << c.what;
        // Row label 7 stands on screen row 11, column C's units digit in column 10.
        EXPECT_EQ(static_cast<unsigned char>(d.row(11)[9]), c.marker) << c.what;
        EXPECT_EQ(d.game.prospect.depth_grid[7][2], drilled_mark) << c.what;
        EXPECT_EQ(d.game.drilling_cost, 180000.0f) << c.what;
        EXPECT_EQ(d.game.porosity_cutoff, 0.10f) << c.what;
        EXPECT_EQ(d.game.balance, 4820000.0f) << c.what;  // a dry hole passes no month
        EXPECT_EQ(d.game.total_monthly_income, 0.0f) << c.what;
    }
}

TEST(DrillWell, MarkersStandOverTheUnitsDigitOfTheirCell) {
    struct Case {
        const char* answer;
        int screen_row, screen_col;
    };
    for (const Case& c : {Case{"A1", 17, 6}, Case{"Q16", 2, 38}, Case{"H9", 9, 20}}) {
        Drilling d(std::string(c.answer) + "<ret>");
        d.game.prospect.oil_water_contact = -5000;  // dry, so nothing more is asked
        ASSERT_EQ(d.drill(), returned) << c.answer;
        EXPECT_EQ(static_cast<unsigned char>(d.row(c.screen_row)[c.screen_col - 1]), 219) << c.answer;
    }
}

TEST(DrillWell, ShallowWellsUseTheShallowestBand) {
    // A point 800 ft down with 19 % porosity: below the 20 % of the shallowest band,
    // whatever cut-off an earlier well left behind.
    Drilling d("C7<ret>");
    flat_prospect(d.game, -800, 19);
    d.game.porosity_cutoff = 0.06f;
    ASSERT_EQ(d.drill(), returned);
    EXPECT_EQ(d.game.porosity_cutoff, 0.20f);
    EXPECT_EQ(d.row(20), padded("POROSITY 19 %  THICKNESS 19 "));
    EXPECT_EQ(d.row(21), padded("NO PAY ZONE! BETTER LOOK SOMEWHERE ELSE!"));
}

TEST(DrillWell, LogLineAndItsEndings) {
    struct Case {
        const char* what;
        int pay, gas_oil_contact;
        float oil_water_contact;
        float seed;
        std::string row19, row20;
    };
    const std::string question = "COMPLETION COST WILL BE $ 90000  DO YOU WISH TO COMPLETE? ";
    const Case cases[] = {
        {"oil", 20, -5000, -6500.0f, 2.0f, "LOGS SHOW 20 FT. OF PAY WITH OIL PRODUCTION PROBABLE", question},
        // rnd 0: no flow, but a well with pay all the same.
        // No ending: the completion text goes on on the same row, and its question wraps.
        {"no flow", 20, -5000, -6500.0f, 0.0f, "LOGS SHOW 20 FT. OF PAY WITHCOMPLETION COST WILL BE $ 90000 ",
         " DO YOU WISH TO COMPLETE? "},
        {"wet", 20, -5000, -6010.0f, 2.0f, "LOGS SHOW 20 FT. OF PAY WITH WATER PRODUCTION PROBABLE", question},
        {"gas above water", 10, -6500, -6400.0f, 2.0f, "LOGS SHOW 10 FT. OF PAY WITH GAS PRODUCTION PROBABLE",
         " OIL PRODUCTION PROBABLE"},
    };
    for (const auto& c : cases) {
        Drilling d("C7<ret>", c.seed);
        d.game.prospect.pay_grid[7][2] = static_cast<std::int16_t>(c.pay);
        d.game.prospect.gas_oil_contact = static_cast<std::int16_t>(c.gas_oil_contact);
        d.game.prospect.oil_water_contact = c.oil_water_contact;
        ASSERT_EQ(d.drill(), script_ran_out) << c.what;  // waiting at the completion question
        EXPECT_EQ(d.row(19), padded(c.row19)) << c.what;
        EXPECT_EQ(d.row(20), padded(c.row20)) << c.what;
        EXPECT_EQ(d.row(23), padded("YOUR ACCOUNT BALANCE IS $ 4820000       ")) << c.what;
        EXPECT_EQ(static_cast<unsigned char>(d.row(11)[9]), 219) << c.what;
    }
}


struct Completion {
    const char* what;
    const char* answer;
    int depth;
    float oil, gas, water;
    float income_before, expense_before;
    std::vector<std::string> rows;  // rows 19 to 22
    float balance;                  // from 4820000, after a well of 180000
    float income_after, expense_after;
};

TEST(CompleteWell, AnswersNotesTotalsAndTheBalance) {
    const std::string question_no = "COMPLETION COST WILL BE $ 90000  DO YOU WISH TO COMPLETE? ";
    const std::string we_got_117 = "WE GOT 117 BBLS OF OIL, 0 FT. OF GAS, AND 0 BBLS OF WATER";
    const std::vector<std::string> vette = {"ORDER THE 'VETTE!" + spaces(55), we_got_117,
                                            "GROSS MONTHLY INCOME $ 44869 : EXPENSES $ 17757 : NET $ 27112 ", ""};
    const std::vector<std::string> plugged = {
        "WATCH YOUR BUDGET" + spaces(55), "LET'S PLUG THIS ONE!",
        "WE GOT 1 BBLS OF OIL, 0 FT. OF GAS, AND 0 BBLS OF WATER",
        "GROSS MONTHLY INCOME $ 0 : EXPENSES $ 0 : NET $ 0 "};
    const Completion cases[] = {
        // Enter alone, or anything not starting with N, completes.
        {"enter", "", -6000, 117, 0, 0, 0, 0, vette, 4757112, 44869, 17757},
        {"yes", "yes", -6000, 117, 0, 0, 0, 0, vette, 4757112, 44869, 17757},
        {"Y", "Y", -6000, 117, 0, 0, 0, 0, vette, 4757112, 44869, 17757},
        // N pays the drilling cost once more and a month passes without decline.
        {"n", "n", -6000, 117, 0, 0, 0, 0, {"", "", "", ""}, 4640000, 0, 0},
        {"blank then n", " n", -6000, 117, 0, 0, 0, 0, {"", "", "", ""}, 4640000, 0, 0},
        {"nope with wells", "Nope", -6000, 117, 0, 0, 10000, 2500, {"", "", "", ""}, 4647500, 10000, 2500},
        // A holiday (floor(11 x .2813799) = 3) and a prize by the net.
        {"holiday", "", -12000, 936, 0, 0, 0, 0,
         {"LET'S GO TO  PTO. VALLARTA!" + spaces(50), "ORDER THE ROLLS!" + spaces(55),
          "WE GOT 936 BBLS OF OIL, 0 FT. OF GAS, AND 0 BBLS OF WATER",
          "GROSS MONTHLY INCOME $ 358956 : EXPENSES $ 36000 : NET $ 322956 "},
         4962956, 358956, 36000},
        // A loss: plugged at 5000, nothing joins the totals, yet the others decline.
        {"plugged", "", -6000, 1, 0, 0, 0, 0, plugged, 4725000, 0, 0},
        {"plugged among wells", "", -6000, 1, 0, 0, 10000, 2000, plugged, 4732950, 9950, 2000},
        // More water than oil and gas / 5: the disposal line alone, and the well produces.
        {"disposal", "", -6000, 100, 0, 1000, 0, 0,
         {"WHERE'S THE DISPOSAL WELL?" + spaces(33), "WE GOT 100 BBLS OF OIL, 0 FT. OF GAS, AND 1000 BBLS OF WATER",
          "GROSS MONTHLY INCOME $ 38350 : EXPENSES $ 18000 : NET $ 20350 ", ""},
         4750350, 38350, 18000},
        {"disposal and plug", "", -6000, 0, 0, 0, 0, 0,
         {"WHERE'S THE DISPOSAL WELL?" + spaces(33), "LET'S PLUG THIS ONE!",
          "WE GOT 0 BBLS OF OIL, 0 FT. OF GAS, AND 0 BBLS OF WATER",
          "GROSS MONTHLY INCOME $ 0 : EXPENSES $ 0 : NET $ 0 "},
         4725000, 0, 0},
    };
    for (const auto& c : cases) {
        Drilling d(std::string(c.answer) + "<ret>");
        d.console.seed_random(2.0f);
        d.console.rnd();  // the draw of the well's flow
        d.game.balance = 4820000;
        d.game.drilling_cost = 180000;
        d.game.total_monthly_income = c.income_before;
        d.game.total_monthly_expense = c.expense_before;
        Well& well = d.game.well;
        well.well_depth = static_cast<std::int16_t>(c.depth);
        well.oil_rate = c.oil;
        well.gas_rate = c.gas;
        well.water_rate = c.water;
        ASSERT_EQ(d.complete(), returned) << c.what;
        const bool declined = c.rows[0].empty();
        for (int i = 0; i < 4; ++i) {
            const std::string want =
                declined && i == 1 ? question_no + c.answer : c.rows[static_cast<std::size_t>(i)];
            EXPECT_EQ(d.row(19 + i), padded(want)) << c.what << ", row " << 19 + i;
        }
        const std::string blanks = declined ? "" : spaces(7);
        EXPECT_EQ(d.row(23), padded("YOUR ACCOUNT BALANCE IS $" + format_number(c.balance) + blanks)) << c.what;
        EXPECT_EQ(d.game.balance, c.balance) << c.what;
        EXPECT_EQ(d.game.total_monthly_income, c.income_after) << c.what;
        EXPECT_EQ(d.game.total_monthly_expense, c.expense_after) << c.what;
    }
}

// Rates so large that the holiday, prize, "WE GOT" and income lines need six
// rows: on the prospect screen they stop at row 23 instead of scrolling the map.
TEST(CompleteWell, EnormousRatesNeverScrollTheProspectScreen) {
    Drilling d("<ret>");
    d.console.locate(2, 1);
    d.console.print_text("MAP ROW");
    d.console.set_fixed_screen(true);
    Well& well = d.game.well;
    well.well_depth = -6000;
    well.oil_rate = 9e13f;
    well.gas_rate = 9e13f;
    ASSERT_EQ(d.complete(), returned);
    EXPECT_EQ(d.row(2), padded("MAP ROW"));
    EXPECT_EQ(d.row(19).substr(0, 12), "LET'S GO TO ");
    EXPECT_EQ(d.row(21).substr(0, 7), "WE GOT ");
    EXPECT_EQ(d.row(23).substr(0, 25), "YOUR ACCOUNT BALANCE IS $");
    EXPECT_EQ(d.row(24), padded(""));
}

TEST(CompleteWell, TwoCompletionsInARowKeepTheFirstAt99AndAHalfPercent) {
    Drilling d("<ret><ret>");
    d.game.well.well_depth = -6000;
    d.game.well.oil_rate = 117;
    ASSERT_EQ(d.complete(), returned);
    ASSERT_EQ(d.complete(), returned);
    EXPECT_FLOAT_EQ(d.game.total_monthly_income, 89513.655f);
    EXPECT_EQ(d.game.total_monthly_expense, 2 * 17757.0f);
    // 5000000 - 90000 + 44869 - 17757, then - 90000 + 89513.655 - 35514, floored each month.
    EXPECT_EQ(d.game.balance, 4937112.0f - 90000 + 89513 - 35514);
}

TEST(ChargeMonth, MovesTheBalanceOnlyByTheTotalsAndTheCost) {
    Drilling d("");
    d.game.total_monthly_income = 3000.5f;
    d.game.total_monthly_expense = 1000;
    charge_month(d.game, 10000);
    EXPECT_EQ(d.game.balance, 4992000.5f);
    EXPECT_EQ(d.game.total_monthly_income, 3000.5f);  // no decline
}

}  // namespace
}  // namespace oil
