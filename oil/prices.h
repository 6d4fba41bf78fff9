// SPDX-License-Identifier: MIT
// gusherquest's prices, charges and the thresholds of its rules, each name with its unit.
#pragma once

#include <array>

namespace oil {

// ---- The account ----

inline constexpr float starting_balance_dollars = 5000000;
// A balance below this ends the game: there is no credit.
inline constexpr float least_balance_dollars = 1;
// The lease of a new prospect, charged with the month that passes.
inline constexpr float new_prospect_cost_dollars = 10000;

// ---- Drilling ----

// The rig is paid by the foot of the well's depth, whatever it finds.
inline constexpr float drill_cost_dollars_per_foot = 30;
// Charged each time a point already drilled is named, so that guessing costs.
inline constexpr float redrill_penalty_dollars = 1000;

// The least porosity that counts as pay grows as the reservoir gets shallower.
// A well takes the cut-off of the first band it is deeper than; a well deeper
// than none of them, the shallowest too, takes the shallow cut-off, so no well
// is without one.
struct PorosityBand {
    int deeper_than_feet;  // a negative depth, as in depth_grid
    double least_porosity_fraction;
};
inline constexpr std::array<PorosityBand, 5> porosity_bands = {{
    {-15000, 0.06},
    {-10000, 0.08},
    {-5000, 0.10},
    {-2500, 0.13},
    {-1500, 0.16},
}};
inline constexpr double shallow_least_porosity_fraction = 0.20;

// ---- Production ----

// A column factor measures how far the well stands above the oil-water
// contact, in pay thicknesses; however far that is, it counts as no more than this.
inline constexpr double column_factor_cap_fraction = 0.9;
// A column factor below this leaves the well close enough to the water to make some.
inline constexpr double water_column_factor_below_fraction = 0.75;

// ---- Completion and the monthly accounts ----

// Completing pays for casing the whole depth.
inline constexpr float completion_cost_dollars_per_foot = 15;
// A well that loses money is plugged, and plugging is paid for.
inline constexpr float plug_charge_dollars = 5000;
// Daily rates become monthly figures with this month.
inline constexpr double days_per_month = 29.5;

inline constexpr double water_disposal_dollars_per_barrel = 3;
inline constexpr double oil_lifting_dollars_per_barrel = 5;
inline constexpr double fixed_expense_dollars_per_month = 500;
// A shallow well is cheap to run: its monthly expense never passes this much a foot.
inline constexpr double expense_cap_dollars_per_foot = 3;
inline constexpr double oil_price_dollars_per_barrel = 13;
inline constexpr double gas_price_dollars_per_cubic_foot = 0.00125;
// Each new well's month costs the wells already producing this share of their income.
inline constexpr double income_decline_fraction = 0.005;

// ---- Rewards for a completed well, by its monthly net ----

inline constexpr double holiday_above_dollars = 50000;
inline constexpr double prize_above_dollars = 10000;
// Each further step of net buys the next prize in the list.
inline constexpr double prize_step_dollars = 150000;
// A well that nets less than this earns a warning instead of a reward.
inline constexpr double budget_warning_below_dollars = 1000;

}  // namespace oil
