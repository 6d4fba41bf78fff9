// SPDX-License-Identifier: MIT
// The rules of a well over plain values: location answers, pay, rates, costs, rewards and months.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace oil {

// The last well drilled (overwritten by the next one).
struct Well {
    std::int16_t row = 0;         // 1 to 16
    std::int16_t column = 0;      // 0 to 16, the letters A to Q
    std::int16_t well_depth = 0;  // depth_grid at the location before it was marked
    float porosity = 0;
    float pay_thickness = 0;
    float column_factor = 0;
    float gas_fraction = 0;
    float flow_base = 0;
    float oil_rate = 0;    // barrels a day
    float gas_rate = 0;    // cubic feet a day
    float water_rate = 0;  // barrels a day
    float completion_cost = 0;
    float monthly_income = 0;
    float monthly_expense = 0;
    float monthly_net = 0;
};

// What the reply to "LOCATION " names.
enum class LocationAnswer {
    empty,    // ask again on the next line
    refused,  // not A to Q, or a row not 1 to 16: ask again at row 19
    accepted,
};
struct Location {
    LocationAnswer answer = LocationAnswer::empty;
    std::int16_t row = 0;
    std::int16_t column = 0;
};
// The letter is the column; the rest of the reply, read as a number and
// rounded to the nearest row (ties to even), is the row: C7, c7, "C 7" and C7X
// are all C7, C6.5 is C6 and C7.5 is C8.
Location read_location(const std::string& answer);

// What the rig charges for a well of that depth, by the foot.
float drilling_cost_for(std::int16_t well_depth);

// The least porosity that counts as pay at that depth, from its depth band.
float porosity_cutoff_for(std::int16_t well_depth);

// Enough porosity for pay: at least the cut-off, and some pay at all (a point
// without pay thickness is a dry hole whatever the cut-off).
bool porosity_passes(const Well& well, float porosity_cutoff);

// The well has pay: enough porosity, and the prospect's oil-water contact lies
// below its datum depth_offset.
bool has_pay(const Well& well, float porosity_cutoff, float oil_water_contact,
             std::int16_t depth_offset);

// Daily rates of a well with pay from its depth, porosity and pay thickness,
// the two contacts and one draw of rnd: sets column_factor, gas_fraction,
// flow_base, water_rate, oil_rate and gas_rate. A well whose top lies exactly
// at the oil-water contact (above the gas-oil contact) has a gas fraction of 0.
void compute_rates(Well& well, std::int16_t gas_oil_contact, float oil_water_contact,
                   double rnd_draw);

// The endings of the "LOGS SHOW" line, each printed on a line of its own.
std::vector<std::string> log_endings(const Well& well);

// What completing a well of that depth costs, by the foot.
float completion_cost_for(std::int16_t well_depth);
// A month of running the well: its water and oil by the barrel and a fixed
// charge, but never more a foot of depth than a shallow well's cap.
float monthly_expense_for(std::int16_t well_depth, float water_rate, float oil_rate);
// A month of the well's oil by the barrel and gas by the cubic foot.
float monthly_income_for(float oil_rate, float gas_rate);

// The reward, warning and plug lines of a completed well, each a list of
// print items followed by a newline. rnd is drawn only for the holiday line.
inline constexpr int reward_count = 11;
using RewardNames = std::array<std::string, reward_count>;
struct CompletionNotes {
    std::vector<std::vector<std::string>> lines;
    bool plug = false;  // the well loses money: it is plugged at plug_charge_dollars
};
CompletionNotes completion_notes(const Well& well, const RewardNames& place_names,
                                 const RewardNames& prize_names,
                                 const std::function<double()>& rnd);

// The new well joins the monthly totals (the wells already producing lose a
// share of their income) and a month passes on the balance.
void book_month(float& balance, float& total_monthly_income, float& total_monthly_expense,
                float monthly_income, float monthly_expense);

// balance - total_monthly_expense - cost + total_monthly_income, as a single.
float month_balance(float balance, float total_monthly_expense, float cost_dollars,
                    float total_monthly_income);

}  // namespace oil
