// SPDX-License-Identifier: MIT
// The well rules without a screen: locations, cut-offs, pay, rates, prices, notes and months.
#include <gtest/gtest.h>

#include "oil/well_rules.h"

namespace oil {
namespace {

// The letter gives a column from 0 (A) to 16 (Q), the number a row from 1 to 16. The zeros in the
// empty and refused cases are fillers: row and column are compared only for accepted answers.
TEST(ReadLocation, AcceptsLettersAToQAndRowsOneToSixteen) {
    struct Case {
        const char* answer;
        LocationAnswer expected;
        int row, column;
    };
    // The row is rounded before its range is tested. So 16.5 becomes 16 and passes while 16.6
    // becomes 17 and is refused; 0.6 becomes 1 and passes while 0.5 becomes 0 and is refused.
    const Case cases[] = {
        {"Q16", LocationAnswer::accepted, 16, 16},
        {"A1", LocationAnswer::accepted, 1, 0},
        {"C7", LocationAnswer::accepted, 7, 2},
        {"c7", LocationAnswer::accepted, 7, 2},
        {"C 7", LocationAnswer::accepted, 7, 2},
        {"C7X", LocationAnswer::accepted, 7, 2},
        {"C6.5", LocationAnswer::accepted, 6, 2},  // rows round ties to even
        {"C7.5", LocationAnswer::accepted, 8, 2},
        {"C16.5", LocationAnswer::accepted, 16, 2},
        {"C0.6", LocationAnswer::accepted, 1, 2},
        {"", LocationAnswer::empty, 0, 0},
        {"R1", LocationAnswer::refused, 0, 0},
        {"@1", LocationAnswer::refused, 0, 0},
        {"A0", LocationAnswer::refused, 0, 0},
        {"A0.5", LocationAnswer::refused, 0, 0},
        {"A17", LocationAnswer::refused, 0, 0},
        {"A16.6", LocationAnswer::refused, 0, 0},
        {"A-3", LocationAnswer::refused, 0, 0},
        {"1A", LocationAnswer::refused, 0, 0},
        {"C", LocationAnswer::refused, 0, 0},
        {"CX", LocationAnswer::refused, 0, 0},
        {"C99999", LocationAnswer::refused, 0, 0},   // too large for an integer: above 16
        {"C1E999", LocationAnswer::refused, 0, 0},
    };
    for (const auto& c : cases) {
        const Location at = read_location(c.answer);
        EXPECT_EQ(at.answer, c.expected) << '"' << c.answer << '"';
        if (c.expected == LocationAnswer::accepted) {
            EXPECT_EQ(at.row, c.row) << c.answer;
            EXPECT_EQ(at.column, c.column) << c.answer;
        }
    }
}

// Depths are negative feet, and deeper wells get by with less porosity. A round edge belongs to
// the shallower band: -15000 needs 0.08, and one foot deeper needs 0.06.
TEST(PorosityCutoff, BandsAtTheirEdges) {
    struct Case {
        int depth;
        float cutoff;
    };
    const Case cases[] = {
        {-20500, 0.06f}, {-15001, 0.06f}, {-15000, 0.08f}, {-10001, 0.08f}, {-10000, 0.10f},
        {-5001, 0.10f},  {-5000, 0.13f},  {-2501, 0.13f},  {-2500, 0.16f},  {-1501, 0.16f},
        {-1500, 0.20f},  {-1001, 0.20f},
        // Shallow wells share the band above them instead of keeping an old cut-off.
        {-1000, 0.20f},  {-365, 0.20f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(porosity_cutoff_for(static_cast<std::int16_t>(c.depth)), c.cutoff) << c.depth;
    }
}

Well well_with_pay(int pay) {
    Well well;
    // Dividing by 100.0 keeps the fraction, where integers would give 0. Rounding the quotient
    // once makes a pay of 6 the same single as 0.06f, which the test of exact cut-offs relies on.
    well.porosity = static_cast<float>(pay / 100.0);
    well.pay_thickness = static_cast<float>(pay);
    return well;
}

// One depth from the inside of each band, and one shallower than -1000. At -6000 the cut-off is
// 0.10, so a pay of 10 must pass and 9 must fail.
TEST(PorosityCutoff, PayOfExactlyTheCutoffPasses) {
    const struct {
        int depth, pay;
    } edges[] = {{-16000, 6}, {-12000, 8}, {-6000, 10}, {-3000, 13}, {-2000, 16}, {-1200, 20}, {-700, 20}};
    for (const auto& e : edges) {
        const float cutoff = porosity_cutoff_for(static_cast<std::int16_t>(e.depth));
        EXPECT_TRUE(porosity_passes(well_with_pay(e.pay), cutoff)) << e.depth;
        EXPECT_FALSE(porosity_passes(well_with_pay(e.pay - 1), cutoff)) << e.depth;
    }
}

TEST(HasPay, NeedsPorosityThicknessAndAContactBelowTheDatum) {
    const Well good = well_with_pay(20);
    // Levels are negative, so -6000.5 lies half a foot below -6000. That is enough, as the
    // comparison is strict.
    EXPECT_TRUE(has_pay(good, 0.10f, -6000.5f, -6000));
    EXPECT_FALSE(has_pay(good, 0.10f, -6000.0f, -6000));  // equal levels: no pay, and not "too low"
    EXPECT_FALSE(has_pay(good, 0.10f, -5999.5f, -6000));
    // A contact far below the datum does not help a porosity of 0.05 against a cut-off of 0.10.
    EXPECT_FALSE(has_pay(well_with_pay(5), 0.10f, -9000.0f, -6000));
    // A barren point is a dry hole even with no cut-off at all.
    EXPECT_FALSE(porosity_passes(well_with_pay(0), 0.0f));
    EXPECT_FALSE(has_pay(well_with_pay(0), 0.0f, -9000.0f, -6000));
}

// The random draw is passed in as a number, so every rate can be worked out by hand. Each case
// places the top of the pay differently against the two contacts.
TEST(ComputeRates, CasesOfTheContacts) {
    struct Case {
        const char* what;
        int depth, pay, gas_oil_contact;
        float oil_water_contact;
        double rnd;
        float column_factor, gas_fraction, flow_base, water, oil, gas;
        std::vector<std::string> endings;
    };
    const std::string gas = " GAS PRODUCTION PROBABLE", oil = " OIL PRODUCTION PROBABLE",
                      water = " WATER PRODUCTION PROBABLE";
    const Case cases[] = {
        // One pay thickness or more above the water, below the gas: oil = floor(flow_base),
        // gas from the fraction of a barrel left over (5.6146 x .6000061 -> 3).
        {"oil zone", -6000, 20, -5000, -6500.0f, 0.45, 0.9f, 0.0f, 210.6f, 0, 210, 3000, {oil}},
        {"no draw", -6000, 20, -5000, -6500.0f, 0.0, 0.9f, 0.0f, 0.0f, 0, 0, 0, {}},
        {"less than a thickness above water", -6000, 20, -5000, -6010.0f, 0.37, 0.0f, 0.0f, 173.16f,
         173, 0, 0, {water}},
        {"no draw, wet", -6000, 20, -5000, -6010.0f, 0.0, 0.0f, 0.0f, 0.0f, 0, 0, 0, {water}},
        // Below the water: the absolute values turn the negative oil and gas positive.
        {"below water", -7000, 20, -5000, -6500.0f, 0.37, -25.0f, 0.0f, 202.02f, 5252, 5050,
         56708000, {oil, water}},
        {"gas cap", -5000, 20, -5500, -6000.0f, 0.37, 0.9f, 0.5f, 144.3f, 0, 72, 405000, {oil}},
        {"water above gas", -5000, 10, -6000, -5800.0f, 0.37, 0.9f, 1.25f, 36.075f, 0, 10, 146000,
         {gas, oil}},
        // The top exactly at the oil-water contact, above the gas-oil contact: no
        // division by zero, the gas fraction is 0.
        {"top at the water", -6000, 12, -6500, -6000.0f, 0.37, 0.0f, 0.0f, 62.3376f, 62, 0, 1000,
         {water}},
    };
    for (const auto& c : cases) {
        Well well = well_with_pay(c.pay);
        well.well_depth = static_cast<std::int16_t>(c.depth);
        compute_rates(well, static_cast<std::int16_t>(c.gas_oil_contact), c.oil_water_contact, c.rnd);
        // The expected values fit the height above the water in whole pay thicknesses, held at 0.9
        // from one thickness up. Ten feet with a pay of 20 gives 0; 500 feet below the water gives
        // -500 / 20 = -25.
        EXPECT_EQ(well.column_factor, c.column_factor) << c.what;
        // Above the gas-oil contact the values fit the height over that contact divided by the
        // height over the water: 500 / 1000 = 0.5 for the gas cap, 1000 / 800 = 1.25 where the
        // water lies above the gas.
        EXPECT_EQ(well.gas_fraction, c.gas_fraction) << c.what;
        // The values fit 0.0195 x depth x thickness x porosity x draw: 0.0195 x 6000 x 20 x 0.2 x
        // 0.45 = 210.6. This one is not rounded to a whole number, so it is compared with a small
        // tolerance.
        EXPECT_FLOAT_EQ(well.flow_base, c.flow_base) << c.what;
        // Below the water the factor of -25 multiplies the flow: 202.02 x 26 = 5252.52, floored to
        // 5252.
        EXPECT_EQ(well.water_rate, c.water) << c.what;
        // Oil fits the flow without its gas share, less the water, floored before the sign is
        // dropped. Where the water lies above the gas that is 36.075 x -0.25 = -9.02, down to -10,
        // shown as 10.
        EXPECT_EQ(well.oil_rate, c.oil) << c.what;
        // A top exactly at the water leaves 0.3376 of a barrel, and 0.3376 x 5.6146 = 1.90 gives
        // 1000. In the case ten feet above it, 0.16 x 5.6146 = 0.90 gives none.
        EXPECT_EQ(well.gas_rate, c.gas) << c.what;
        // The lines do not follow the rates alone: "no draw, wet" has three rates of 0 and still
        // announces water, while the oil zone's 3000 of gas gets no line.
        EXPECT_EQ(log_endings(well), c.endings) << c.what;
    }
}

TEST(Prices, CompletionExpenseAndIncome) {
    EXPECT_EQ(drilling_cost_for(-6000), 180000.0f);
    EXPECT_EQ(completion_cost_for(-6000), 90000.0f);
    // floor(3 x 100 x 29.5 + 500 + 5 x 10 x 29.5) = 10825, at most 3 dollars a foot.
    EXPECT_EQ(monthly_expense_for(-2000, 100, 10), 6000.0f);
    EXPECT_EQ(monthly_expense_for(-5000, 100, 10), 10825.0f);
    // Three dollars a foot make 10827 here, just above the computed 10825, so the cap must not
    // act. One foot less would bring it to 10824.
    EXPECT_EQ(monthly_expense_for(-3609, 100, 10), 10825.0f);  // 10827 is no cap
    // With nothing flowing, the fixed 500 dollars remain.
    EXPECT_EQ(monthly_expense_for(-3000, 0, 0), 500.0f);
    // floor(13 x 10 x 29.5 + 0.00125 x 5000 x 29.5) = floor(3835 + 184.375)
    EXPECT_EQ(monthly_income_for(10, 5000), 4019.0f);
    EXPECT_EQ(monthly_income_for(0, 0), 0.0f);
}

// The order is part of the rule: a place is found by a draw and a prize by the size of the net,
// both as an index into these eleven names.
const RewardNames places = {" PARIS!", " ST. THOMAS!", " THE BAHAMAS!", " PTO. VALLARTA!",
                            " SWITZERLAND!", " ACAPULCO!", " JAMAICA!", " HAWAII!",
                            " MONTE CARLO!", " RIO!", " NEW ZEALAND!"};
const RewardNames prizes = {"ORDER THE 'VETTE!", "ORDER THE MERCEDES!", "ORDER THE ROLLS!",
                            "ORDER THE FERRARI!", "ORDER THE LAMBORGHINI!", "ORDER THE YACHT!",
                            "ORDER THE LEARJET!", "BUILD THE MANSION!", "BUY AN ISLAND!",
                            "ORDER THE 747!", "BUY THE 7TH FLEET!"};

// The prizes fit floor(net / 150000), at most 10: 149999 gives the first, 150000 the second,
// 1499999 the tenth and 9000000 the last. A holiday needs a net above 50000. The disposal line
// replaces both the rewards and the budget warning, and the plug line comes last, for a net below
// 0 only.
TEST(CompletionNotes, RewardWarningAndPlugLinesInOrder) {
    using Lines = std::vector<std::vector<std::string>>;
    const std::vector<std::string> rio = {"LET'S GO TO ", " RIO!", std::string(50, ' ')};
    auto prize = [](const std::string& name) { return std::vector<std::string>{name, std::string(55, ' ')}; };
    const std::vector<std::string> budget = {"WATCH YOUR BUDGET", std::string(55, ' ')};
    const std::vector<std::string> plug = {"LET'S PLUG THIS ONE!"};
    const std::vector<std::string> disposal = {"WHERE'S THE DISPOSAL WELL?" + std::string(33, ' ')};
    struct Case {
        float net;
        float oil, gas, water;
        Lines lines;
        bool plug;
        // How often the random source is asked. Only the holiday needs a draw; one taken elsewhere
        // would shift the numbers that later draws get from the same sequence.
        int draws;
    };
    const Case cases[] = {
        {50000.5f, 100, 0, 0, {rio, prize("ORDER THE 'VETTE!")}, false, 1},
        {50000, 100, 0, 0, {prize("ORDER THE 'VETTE!")}, false, 0},
        {10000, 100, 0, 0, {}, false, 0},
        {1000, 100, 0, 0, {}, false, 0},
        {999, 100, 0, 0, {budget}, false, 0},
        {0, 0, 0, 0, {disposal}, false, 0},  // no oil, no gas, no water: water "dominates"
        {0, 1, 0, 0, {budget}, false, 0},
        {149999, 100, 0, 0, {rio, prize("ORDER THE 'VETTE!")}, false, 1},
        {150000, 100, 0, 0, {rio, prize("ORDER THE MERCEDES!")}, false, 1},
        {1499999, 100, 0, 0, {rio, prize("ORDER THE 747!")}, false, 1},
        {9000000, 100, 0, 0, {rio, prize("BUY THE 7TH FLEET!")}, false, 1},
        {-0.5f, 100, 0, 0, {budget, plug}, true, 0},
        {-4000, 0, 5000, 999, {budget, plug}, true, 0},   // gas / 5 counts as oil
        {-4000, 0, 5000, 1000, {disposal, plug}, true, 0},
        {20000, 10, 0, 500, {disposal}, false, 0},
    };
    for (const auto& c : cases) {
        Well well;
        well.monthly_net = c.net;
        well.oil_rate = c.oil;
        well.gas_rate = c.gas;
        well.water_rate = c.water;
        int draws = 0;
        const CompletionNotes notes = completion_notes(well, places, prizes, [&draws] {
            ++draws;
            return 0.9;  // floor(11 x .9) = 9
        });
        EXPECT_EQ(notes.lines, c.lines) << "net " << c.net;
        EXPECT_EQ(notes.plug, c.plug) << "net " << c.net;
        EXPECT_EQ(draws, c.draws) << "net " << c.net;
    }
    EXPECT_EQ(disposal[0].size(), 59u);
}

TEST(CompletionNotes, HolidayPlacesAreEquallyLikely) {
    Well well;
    well.monthly_net = 60000;
    well.oil_rate = 100;
    for (int i = 0; i < 11; ++i) {
        // The middle of each of eleven equal slices, so rounding cannot tip a draw into its
        // neighbour: i = 10 gives 0.9545, and 11 x 0.9545 = 10.5 floors to 10.
        const double draw = (i + 0.5) / 11;
        const auto notes = completion_notes(well, places, prizes, [draw] { return draw; });
        EXPECT_EQ(notes.lines.at(0).at(1), places[i]);
    }
}

TEST(BookMonth, EarlierWellsDeclineByHalfAPercent) {
    // The three values are changed in place, so each call below starts from the month before it.
    float balance = 1000000, income = 0, expense = 0;
    book_month(balance, income, expense, 20000, 3000);
    EXPECT_EQ(income, 20000.0f);
    EXPECT_EQ(expense, 3000.0f);
    EXPECT_EQ(balance, 1017000.0f);
    // 20000 - 100 + 20000 = 39900 of income, and 1017000 + 39900 - 6000 = 1050900. The new well
    // itself has not declined yet.
    book_month(balance, income, expense, 20000, 3000);  // the first well at 99.5 %
    EXPECT_EQ(income, 39900.0f);
    EXPECT_EQ(expense, 6000.0f);
    EXPECT_EQ(balance, 1050900.0f);
    book_month(balance, income, expense, 0, 0);  // a plugged well still makes the others decline
    EXPECT_EQ(income, 39700.5f);
    EXPECT_EQ(balance, 1084600.0f);  // floor(1084600.5)
}

TEST(BookMonth, MoneyIsHeldAsSingles) {
    // This is 2 to the 24th power; from here up to twice as much a single holds only even whole
    // numbers.
    float balance = 16777216, income = 0, expense = 0;
    book_month(balance, income, expense, 1, 0);
    EXPECT_EQ(balance, 16777216.0f);  // 16,777,217 is not a single
    // The earlier income of 1 drops to 0.995 and the new 2 joins it, so 2.995 is added before the
    // floor.
    book_month(balance, income, expense, 2, 0);
    EXPECT_EQ(balance, 16777218.0f);  // floor(16777218.995)
    EXPECT_EQ(month_balance(16777216, 0, 0, 1), 16777216.0f);
    EXPECT_EQ(month_balance(16777216, 0, 0, 3), 16777220.0f);  // 16777219 rounds to even
}

// The arguments are balance, expenses, cost and income: 5000000 - 100 - 60000 + 1000 = 4940900.
TEST(MonthBalance, ExpensesCostAndIncome) {
    EXPECT_EQ(month_balance(5000000, 100, 60000, 1000), 4940900.0f);
    EXPECT_EQ(month_balance(5000000, 0, 10000, 0), 4990000.0f);
    // Cents survive here, whereas book_month floors the balance it leaves.
    EXPECT_EQ(month_balance(100.25f, 0.5f, 0, 0), 99.75f);  // not rounded to whole dollars
}

}  // namespace
}  // namespace oil
