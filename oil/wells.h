// Drilling, completion and the monthly cash flow of the wells.
#pragma once

#include <cstdint>

namespace oil {

struct Game;

// The last well drilled (overwritten by the next one).
struct Well {
    std::int16_t row = 0;     // 1 to 16
    std::int16_t column = 0;  // 0 to 16, the letters A to Q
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
// command loop, which shows the balance at the next key.
void drill_well(Game& game);

// One month of the producing wells' income and expenses and a one-off cost:
// balance - expenses - cost + income, stored as a single.
void charge_month(Game& game, float cost_dollars);

}  // namespace oil
