// SPDX-License-Identifier: MIT
// The rules of a well over plain values: location answers, pay, rates, costs, rewards and months.
#include "oil/well_rules.h"

#include <algorithm>
#include <cmath>

#include "oil/numbers.h"
#include "oil/prices.h"
#include "oil/string_ops.h"

namespace oil {

namespace {

constexpr int first_row = 1;
constexpr int last_row = 16;
constexpr int first_column_code = 'A';
constexpr int last_column_code = 'Q';

constexpr double cubic_feet_per_barrel = 5.6146;
constexpr int disposal_width = 59;

// Widening before fabs lets even -32768 have a magnitude, which 16 bits could not hold.
double magnitude(std::int16_t well_depth) { return std::fabs(static_cast<double>(well_depth)); }

}  // namespace

Location read_location(const std::string& reply) {
    // Tested first because code_of throws on an empty string.
    if (reply.empty()) return {};
    const std::string answer = upper_case(reply);
    const int code = code_of(answer);
    if (code < first_column_code || code > last_column_code) return {LocationAnswer::refused};
    // The row is read as a number and rounded as stored: a value too large for
    // an integer is simply above 16 here.
    const double row = std::nearbyint(number_of(right_part(answer, length_of(answer) - 1)));
    // The range is checked while row is still a double, so the cast below cannot overflow. A
    // letter alone reads as row 0 and is refused; C16.5 rounds to the even 16 and is accepted.
    if (!(row >= first_row && row <= last_row)) return {LocationAnswer::refused};
    return {LocationAnswer::accepted, static_cast<std::int16_t>(row),
            static_cast<std::int16_t>(code - first_column_code)};
}

float drilling_cost_for(std::int16_t well_depth) {
    return to_single(drill_cost_dollars_per_foot * magnitude(well_depth));
}

float porosity_cutoff_for(std::int16_t well_depth) {
    // The first match wins, so the bands must stay ordered from deepest to shallowest. The test is
    // strict: -12000 takes 0.08 from the -10000 band, and so does exactly -15000.
    for (const PorosityBand& band : porosity_bands) {
        if (well_depth < band.deeper_than_feet) return to_single(band.least_porosity_fraction);
    }
    return to_single(shallow_least_porosity_fraction);
}

bool porosity_passes(const Well& well, float porosity_cutoff) {
    // Both sides are singles rounded from double, so a pay of 8 percent meets a cut-off of 0.08
    // exactly instead of missing it by a rounding error.
    return well.porosity >= porosity_cutoff && well.pay_thickness > 0;
}

bool has_pay(const Well& well, float porosity_cutoff, float oil_water_contact,
             std::int16_t depth_offset) {
    return porosity_passes(well, porosity_cutoff) && oil_water_contact < depth_offset;
}

void compute_rates(Well& well, std::int16_t gas_oil_contact, float oil_water_contact,
                   double rnd_draw) {
    const double depth = well.well_depth;
    // Depths are negative, so this is positive when the well's top lies above the contact: -5000
    // against -5100 gives 100. The floor comes before the cap: with 40 ft of pay, 100 / 40 floors
    // to 2 and is capped to 0.9, while 20 / 40 floors to 0 and makes water.
    const double above_water = depth - oil_water_contact;

    // A well with pay has a pay thickness (see has_pay), so this divisor is never 0.
    well.column_factor =
        to_single(std::min(std::floor(divide(above_water, well.pay_thickness)), column_factor_cap_fraction));

    well.gas_fraction = 0;
    // The second test guards the division below. With 50 ft above the gas-oil contact and 200 ft
    // above the water, the fraction is 0.25.
    if (gas_oil_contact < well.well_depth && above_water != 0) {
        const std::int16_t above_gas = to_int(depth - gas_oil_contact);
        well.gas_fraction = to_single(above_gas / above_water);
    }

    // Depth is negated to make the flow positive.
    well.flow_base = to_single((0.3 * well.porosity * -depth) * (rnd_draw * well.pay_thickness * 0.065));
    const double flow = well.flow_base;

    // Water must be settled before oil, and oil before gas, because each takes what the earlier
    // ones leave. With a flow of 100.5, a gas fraction of 0.25 and a column factor of 0.9, water
    // is 0, oil floor(75.375) = 75, and gas 1000 * floor(5.6146 * 25.5) = 143000.
    well.water_rate = 0;
    if (well.column_factor < water_column_factor_below_fraction) {
        well.water_rate = to_single(std::fabs(std::floor((1 - static_cast<double>(well.column_factor)) * flow)));
    }
    well.oil_rate = to_single(std::fabs(std::floor(flow - well.gas_fraction * flow - well.water_rate)));
    well.gas_rate = to_single(
        1000 * std::fabs(std::floor(cubic_feet_per_barrel * (flow - well.oil_rate - well.water_rate))));
}

std::vector<std::string> log_endings(const Well& well) {
    std::vector<std::string> endings;
    // The tests are independent, so one well can get several endings, in this order, or an empty
    // list.
    if (well.gas_fraction > 1) endings.emplace_back(" GAS PRODUCTION PROBABLE");
    if (well.oil_rate > 1) endings.emplace_back(" OIL PRODUCTION PROBABLE");
    if (well.column_factor < water_column_factor_below_fraction) endings.emplace_back(" WATER PRODUCTION PROBABLE");
    return endings;
}

float completion_cost_for(std::int16_t well_depth) {
    return to_single(completion_cost_dollars_per_foot * magnitude(well_depth));
}

float monthly_expense_for(std::int16_t well_depth, float water_rate, float oil_rate) {
    const float expense = to_single(std::floor(water_disposal_dollars_per_barrel * water_rate * days_per_month +
                                               fixed_expense_dollars_per_month +
                                               oil_lifting_dollars_per_barrel * oil_rate * days_per_month));
    // At 1000 ft the cap is 3000 dollars, so 100 barrels of oil a day without water, 15250 by the
    // sum above, is charged as 3000; at 6000 ft the cap is 18000 and the sum stands.
    const double cap = expense_cap_dollars_per_foot * magnitude(well_depth);
    return cap < expense ? to_single(cap) : expense;
}

float monthly_income_for(float oil_rate, float gas_rate) {
    return to_single(std::floor(oil_price_dollars_per_barrel * oil_rate * days_per_month +
                                gas_price_dollars_per_cubic_foot * gas_rate * days_per_month));
}

CompletionNotes completion_notes(const Well& well, const RewardNames& place_names,
                                 const RewardNames& prize_names,
                                 const std::function<double()>& rnd) {
    CompletionNotes notes;
    const double net = well.monthly_net;
    if (static_cast<double>(well.gas_rate) / 5 + well.oil_rate > well.water_rate) {
        if (net > holiday_above_dollars) {
            // A draw below 1 keeps the index within 0 to 10; a draw of 1 would index past the end.
            const std::int16_t place = to_int(std::floor(static_cast<double>(place_names.size()) * rnd()));
            notes.lines.push_back({"LET'S GO TO ", place_names[place], spaces(50)});
        }
        if (net > prize_above_dollars) {
            const double last = static_cast<double>(prize_names.size() - 1);
            // Clamping before to_int keeps a large net from overflowing or passing the last name.
            // A net of 400000 gives prize 2, and from 1500000 up it is prize 10.
            const std::int16_t prize = to_int(std::min(std::floor(net / prize_step_dollars), last));
            notes.lines.push_back({prize_names[prize], spaces(55)});
        }
        // A net from 1000 to 10000 earns no line at all.
        if (net < budget_warning_below_dollars) notes.lines.push_back({"WATCH YOUR BUDGET", spaces(55)});
    } else {
        const std::string disposal = "WHERE'S THE DISPOSAL WELL?";
        notes.lines.push_back({disposal + spaces(disposal_width - length_of(disposal))});
    }
    // Tested outside the branches above, so a losing well is plugged whether or not it got the
    // disposal line. Only the flag is set here; the caller takes the charge and zeroes the monthly
    // figures.
    if (net < 0) {
        notes.plug = true;
        notes.lines.push_back({"LET'S PLUG THIS ONE!"});
    }
    return notes;
}

void book_month(float& balance, float& total_monthly_income, float& total_monthly_expense,
                float monthly_income, float monthly_expense) {
    // Both totals are updated before the balance, which therefore already includes the new well.
    // With earlier income of 10000 and a new 2000, the total becomes 12000 - 50 = 11950.
    total_monthly_expense = to_single(static_cast<double>(monthly_expense) + total_monthly_expense);
    const double earlier_income = total_monthly_income;
    total_monthly_income =
        to_single((monthly_income + earlier_income) - income_decline_fraction * earlier_income);
    balance = to_single(
        std::floor(static_cast<double>(total_monthly_income) + balance - total_monthly_expense));
}

float month_balance(float balance, float total_monthly_expense, float cost_dollars,
                    float total_monthly_income) {
    // Unlike book_month, this leaves the totals alone, applies no decline and keeps the cents.
    return to_single(static_cast<double>(balance) - total_monthly_expense - cost_dollars +
                     total_monthly_income);
}

}  // namespace oil
