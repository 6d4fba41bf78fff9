// Drilling, well logs, completion and the monthly cash flow of the wells.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace oil {

struct Game;

inline constexpr float redrill_penalty = 1000;      // dollars, each time a drilled point is named
inline constexpr float drilling_dollars_per_foot = 30;
inline constexpr float completion_dollars_per_foot = 15;
inline constexpr float plug_charge = 5000;
inline constexpr double days_per_month = 29.5;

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

// The D command: entered with the cursor at row 19, column 1; returns to the
// command loop, which shows the balance at the next key. A well with pay goes
// on to complete_well.
void drill_well(Game& game);

// The completion question for game.well, its month and the lines it prints.
void complete_well(Game& game);

// One month of the producing wells' income and expenses and a one-off cost:
// balance - expenses - cost + income, stored as a single.
void charge_month(Game& game, float cost_dollars);

// ---- The rules behind those, over plain values ----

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

// 30 dollars a foot.
float drilling_cost_for(std::int16_t well_depth);

// The least porosity that counts as pay at that depth, by depth band. Wells of
// 1000 ft or less share the band of 1000 to 1500 ft, so every well has a
// cut-off of its own and a barren point never counts as pay.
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

// 15 dollars a foot.
float completion_cost_for(std::int16_t well_depth);
// Water at 3 and oil at 5 dollars a barrel a day, plus 500 a month; at most 3
// dollars a foot of depth.
float monthly_expense_for(std::int16_t well_depth, float water_rate, float oil_rate);
// Oil at 13 dollars a barrel and gas at 0.00125 dollars a cubic foot a day.
float monthly_income_for(float oil_rate, float gas_rate);

// The reward, warning and plug lines of a completed well, each a list of
// print items followed by a newline. rnd is drawn only for the holiday line.
inline constexpr int reward_count = 11;
using RewardNames = std::array<std::string, reward_count>;
struct CompletionNotes {
    std::vector<std::vector<std::string>> lines;
    bool plug = false;  // the well loses money: it is plugged at plug_charge
};
CompletionNotes completion_notes(const Well& well, const RewardNames& place_names,
                                 const RewardNames& prize_names,
                                 const std::function<double()>& rnd);

// The new well joins the monthly totals (the wells already producing lose half
// a percent of their income) and a month passes on the balance.
void book_month(float& balance, float& total_monthly_income, float& total_monthly_expense,
                float monthly_income, float monthly_expense);

// balance - total_monthly_expense - cost + total_monthly_income, as a single.
float month_balance(float balance, float total_monthly_expense, float cost_dollars,
                    float total_monthly_income);

}  // namespace oil
