// SPDX-License-Identifier: MIT
// The screens of a well: drilling, the well log, completion and the month they book.
#pragma once

#include "oil/well_rules.h"

namespace oil {

struct Game;

// The D command: entered with the cursor at row 19, column 1; returns to the
// command loop, which shows the balance at the next key. A well with pay goes
// on to complete_well.
void drill_well(Game& game);

// The completion question for game.well, its month and the lines it prints.
void complete_well(Game& game);

// One month of the producing wells' income and expenses and a one-off cost:
// balance - expenses - cost + income, stored as a single.
void charge_month(Game& game, float cost_dollars);

}  // namespace oil
