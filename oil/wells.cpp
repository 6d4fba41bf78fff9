// Drilling, completion and the monthly cash flow of the wells.
#include "oil/wells.h"

#include "oil/game.h"
#include "oil/numbers.h"

namespace oil {

void drill_well(Game&) {
    // Drilling is not built yet: the command returns to the loop at once.
}

void charge_month(Game& game, float cost_dollars) {
    game.balance = to_single(static_cast<double>(game.balance) - game.total_monthly_expense -
                             cost_dollars + game.total_monthly_income);
}

}  // namespace oil
