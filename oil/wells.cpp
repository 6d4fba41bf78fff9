// Drilling, well logs, completion and the monthly cash flow of the wells.
#include "oil/wells.h"

#include <algorithm>
#include <cmath>

#include "oil/console.h"
#include "oil/game.h"
#include "oil/geology.h"
#include "oil/numbers.h"
#include "oil/string_ops.h"

namespace oil {

namespace {

constexpr int first_row = 1;
constexpr int last_row = 16;
constexpr int first_column_code = 'A';
constexpr int last_column_code = 'Q';

constexpr double column_factor_cap = 0.9;
constexpr double water_below = 0.75;  // a column factor below this makes water
constexpr double cubic_feet_per_barrel = 5.6146;

constexpr double water_dollars_per_barrel = 3;
constexpr double oil_cost_dollars_per_barrel = 5;
constexpr double fixed_expense_dollars = 500;
constexpr double expense_cap_dollars_per_foot = 3;
constexpr double oil_dollars_per_barrel = 13;
constexpr double gas_dollars_per_cubic_foot = 0.00125;
constexpr double income_decline = 0.005;

constexpr double holiday_above = 50000;
constexpr double prize_above = 10000;
constexpr double prize_step = 150000;
constexpr double budget_below = 1000;
constexpr int disposal_width = 59;

constexpr int log_row = 20;
constexpr int map_bottom_row = 18;  // row label r stands on screen row 18 - r
constexpr int map_first_column = 6;  // units digit of column c at 2c + 6
constexpr int pay_marker = 219;      // full block
constexpr int no_pay_marker = 176;   // light shade

double magnitude(std::int16_t well_depth) { return std::fabs(static_cast<double>(well_depth)); }

// The location question is asked again on the next line, but a question on row
// 23 would hide the balance line there, and one on row 24 would scroll the map.
// When the lines still needed do not fit above the balance line, rows 19 to 22
// are blanked and the question goes on from row 19.
void keep_above_balance_line(Console& console, int lines_needed) {
    if (console.cursor_row() + lines_needed <= balance_row) return;
    blank_messages(console);
    console.locate(message_first_row, 1);
}

// Asks until the answer names a point not drilled yet; each drilled point named costs the penalty.
Location ask_location(Game& game) {
    Console& console = game.console;
    for (;;) {
        keep_above_balance_line(console, 1);
        const Location at = read_location(console.input_line("LOCATION "));
        if (at.answer == LocationAnswer::empty) continue;  // the prompt comes on the next line
        if (at.answer == LocationAnswer::refused) {
            console.locate(message_first_row, 1);
            continue;
        }
        if (game.prospect.depth_grid[at.row][at.column] != drilled_mark) return at;
        keep_above_balance_line(console, 2);  // the message and the question after it
        console.print_text("WE ALREADY DRILLED HERE!!");
        console.end_line();
        game.balance = to_single(static_cast<double>(game.balance) - redrill_penalty);
    }
}

}  // namespace

void drill_well(Game& game) {
    Console& console = game.console;
    Prospect& prospect = game.prospect;
    Well& well = game.well;

    const Location at = ask_location(game);
    well.row = at.row;
    well.column = at.column;

    well.well_depth = prospect.depth_grid[at.row][at.column];
    prospect.depth_grid[at.row][at.column] = drilled_mark;
    game.drilling_cost = drilling_cost_for(well.well_depth);
    game.balance = to_single(static_cast<double>(game.balance) - game.drilling_cost);
    console.locate(message_first_row, 1);
    console.print_text("DRILLING COST IS $");
    console.print_number(game.drilling_cost);
    console.print_text("AT");
    console.print_number(well.well_depth);
    console.print_text("FT.");
    console.end_line();
    show_balance(game, 6);

    const std::int16_t pay = prospect.pay_grid[at.row][at.column];
    well.porosity = to_single(pay / 100.0);
    well.pay_thickness = pay;
    game.porosity_cutoff = porosity_cutoff_for(well.well_depth);
    const bool enough_porosity = porosity_passes(well, game.porosity_cutoff);

    console.locate(map_bottom_row - at.row, 2 * at.column + map_first_column);
    console.print_text(character_of(enough_porosity ? pay_marker : no_pay_marker));
    console.end_line();

    console.locate(log_row, 1);
    if (!enough_porosity) {
        console.print_text("POROSITY");
        console.print_number(pay);
        console.print_text("%  THICKNESS");
        console.print_number(well.pay_thickness);
        console.end_line();
    }
    if (!has_pay(well, game.porosity_cutoff, prospect.oil_water_contact, prospect.depth_offset)) {
        if (enough_porosity && prospect.oil_water_contact > prospect.depth_offset) {
            console.print_text("TOO LOW,");
        }
        console.print_text("NO PAY ZONE! BETTER LOOK SOMEWHERE ELSE!");
        console.end_line();
        return;
    }

    compute_rates(well, prospect.gas_oil_contact, prospect.oil_water_contact, console.rnd());
    blank_messages(console);
    console.locate(message_first_row, 1);
    console.print_text("LOGS SHOW");
    console.print_number(well.pay_thickness);
    console.print_text("FT. OF PAY WITH");
    for (const auto& ending : log_endings(well)) print_line(console, {ending});
    complete_well(game);
}

void complete_well(Game& game) {
    Console& console = game.console;
    Well& well = game.well;

    well.completion_cost = completion_cost_for(well.well_depth);
    console.print_text("COMPLETION COST WILL BE $");
    console.print_number(well.completion_cost);
    const std::string answer = upper_case(left_part(console.input_line(" DO YOU WISH TO COMPLETE"), 1));
    if (answer == "N") {
        // Declining still pays the rig once more and lets a month pass.
        charge_month(game, game.drilling_cost);
        show_balance(game, 0);
        return;
    }

    game.balance = to_single(static_cast<double>(game.balance) - well.completion_cost);
    blank_messages(console);
    well.monthly_expense = monthly_expense_for(well.well_depth, well.water_rate, well.oil_rate);
    well.monthly_income = monthly_income_for(well.oil_rate, well.gas_rate);
    well.monthly_net = to_single(static_cast<double>(well.monthly_income) - well.monthly_expense);

    console.locate(message_first_row, 1);
    const CompletionNotes notes =
        completion_notes(well, game.place_names, game.prize_names, [&console] { return console.rnd(); });
    for (const auto& line : notes.lines) print_line(console, line);
    if (notes.plug) {
        game.balance = to_single(static_cast<double>(game.balance) - plug_charge);
        well.monthly_net = 0;
        well.monthly_expense = 0;
        well.monthly_income = 0;
    }

    console.print_text("WE GOT");
    console.print_number(well.oil_rate);
    console.print_text("BBLS OF OIL,");
    console.print_number(well.gas_rate);
    console.print_text("FT. OF GAS, AND");
    console.print_number(well.water_rate);
    console.print_text("BBLS OF WATER");
    console.end_line();

    book_month(game.balance, game.total_monthly_income, game.total_monthly_expense,
               well.monthly_income, well.monthly_expense);

    console.print_text("GROSS MONTHLY INCOME $");
    console.print_number(well.monthly_income);
    console.print_text(": EXPENSES $");
    console.print_number(well.monthly_expense);
    console.print_text(": NET $");
    console.print_number(well.monthly_net);
    console.end_line();
    show_balance(game, 7);
}

void charge_month(Game& game, float cost_dollars) {
    game.balance = month_balance(game.balance, game.total_monthly_expense, cost_dollars,
                                 game.total_monthly_income);
}

Location read_location(const std::string& reply) {
    if (reply.empty()) return {};
    const std::string answer = upper_case(reply);
    const int code = code_of(answer);
    if (code < first_column_code || code > last_column_code) return {LocationAnswer::refused};
    // The row is read as a number and rounded as stored: a value too large for
    // an integer is simply above 16 here.
    const double row = std::nearbyint(number_of(right_part(answer, length_of(answer) - 1)));
    if (!(row >= first_row && row <= last_row)) return {LocationAnswer::refused};
    return {LocationAnswer::accepted, static_cast<std::int16_t>(row),
            static_cast<std::int16_t>(code - first_column_code)};
}

float drilling_cost_for(std::int16_t well_depth) {
    return to_single(drilling_dollars_per_foot * magnitude(well_depth));
}

float porosity_cutoff_for(std::int16_t well_depth) {
    if (well_depth < -15000) return to_single(0.06);
    if (well_depth < -10000) return to_single(0.08);
    if (well_depth < -5000) return to_single(0.10);
    if (well_depth < -2500) return to_single(0.13);
    if (well_depth < -1500) return to_single(0.16);
    return to_single(0.20);  // also the shallow wells of 1000 ft or less
}

bool porosity_passes(const Well& well, float porosity_cutoff) {
    return well.porosity >= porosity_cutoff && well.pay_thickness > 0;
}

bool has_pay(const Well& well, float porosity_cutoff, float oil_water_contact,
             std::int16_t depth_offset) {
    return porosity_passes(well, porosity_cutoff) && oil_water_contact < depth_offset;
}

void compute_rates(Well& well, std::int16_t gas_oil_contact, float oil_water_contact,
                   double rnd_draw) {
    const double depth = well.well_depth;
    const double above_water = depth - oil_water_contact;

    // A well with pay has a pay thickness (see has_pay), so this divisor is never 0.
    well.column_factor =
        to_single(std::min(std::floor(divide(above_water, well.pay_thickness)), column_factor_cap));

    well.gas_fraction = 0;
    if (gas_oil_contact < well.well_depth && above_water != 0) {
        const std::int16_t above_gas = to_int(depth - gas_oil_contact);
        well.gas_fraction = to_single(above_gas / above_water);
    }

    well.flow_base = to_single((0.3 * well.porosity * -depth) * (rnd_draw * well.pay_thickness * 0.065));
    const double flow = well.flow_base;

    well.water_rate = 0;
    if (well.column_factor < water_below) {
        well.water_rate = to_single(std::fabs(std::floor((1 - static_cast<double>(well.column_factor)) * flow)));
    }
    well.oil_rate = to_single(std::fabs(std::floor(flow - well.gas_fraction * flow - well.water_rate)));
    well.gas_rate = to_single(
        1000 * std::fabs(std::floor(cubic_feet_per_barrel * (flow - well.oil_rate - well.water_rate))));
}

std::vector<std::string> log_endings(const Well& well) {
    std::vector<std::string> endings;
    if (well.gas_fraction > 1) endings.emplace_back(" GAS PRODUCTION PROBABLE");
    if (well.oil_rate > 1) endings.emplace_back(" OIL PRODUCTION PROBABLE");
    if (well.column_factor < water_below) endings.emplace_back(" WATER PRODUCTION PROBABLE");
    return endings;
}

float completion_cost_for(std::int16_t well_depth) {
    return to_single(completion_dollars_per_foot * magnitude(well_depth));
}

float monthly_expense_for(std::int16_t well_depth, float water_rate, float oil_rate) {
    const float expense = to_single(std::floor(water_dollars_per_barrel * water_rate * days_per_month +
                                               fixed_expense_dollars +
                                               oil_cost_dollars_per_barrel * oil_rate * days_per_month));
    const double cap = expense_cap_dollars_per_foot * magnitude(well_depth);
    return cap < expense ? to_single(cap) : expense;
}

float monthly_income_for(float oil_rate, float gas_rate) {
    return to_single(std::floor(oil_dollars_per_barrel * oil_rate * days_per_month +
                                gas_dollars_per_cubic_foot * gas_rate * days_per_month));
}

CompletionNotes completion_notes(const Well& well, const RewardNames& place_names,
                                 const RewardNames& prize_names,
                                 const std::function<double()>& rnd) {
    CompletionNotes notes;
    const double net = well.monthly_net;
    if (static_cast<double>(well.gas_rate) / 5 + well.oil_rate > well.water_rate) {
        if (net > holiday_above) {
            const std::int16_t place = to_int(std::floor(11 * rnd()));
            notes.lines.push_back({"LET'S GO TO ", place_names[place], spaces(50)});
        }
        if (net > prize_above) {
            const double last = static_cast<double>(prize_names.size() - 1);
            const std::int16_t prize = to_int(std::min(std::floor(net / prize_step), last));
            notes.lines.push_back({prize_names[prize], spaces(55)});
        }
        if (net < budget_below) notes.lines.push_back({"WATCH YOUR BUDGET", spaces(55)});
    } else {
        const std::string disposal = "WHERE'S THE DISPOSAL WELL?";
        notes.lines.push_back({disposal + spaces(disposal_width - length_of(disposal))});
    }
    if (net < 0) {
        notes.plug = true;
        notes.lines.push_back({"LET'S PLUG THIS ONE!"});
    }
    return notes;
}

void book_month(float& balance, float& total_monthly_income, float& total_monthly_expense,
                float monthly_income, float monthly_expense) {
    total_monthly_expense = to_single(static_cast<double>(monthly_expense) + total_monthly_expense);
    const double earlier_income = total_monthly_income;
    total_monthly_income =
        to_single((monthly_income + earlier_income) - income_decline * earlier_income);
    balance = to_single(
        std::floor(static_cast<double>(total_monthly_income) + balance - total_monthly_expense));
}

float month_balance(float balance, float total_monthly_expense, float cost_dollars,
                    float total_monthly_income) {
    return to_single(static_cast<double>(balance) - total_monthly_expense - cost_dollars +
                     total_monthly_income);
}

}  // namespace oil
