// SPDX-License-Identifier: MIT
// The screens of a well: the D command's questions, the log, completion and their lines.
#include "oil/wells.h"

#include "oil/console.h"
#include "oil/game.h"
#include "oil/geology.h"
#include "oil/numbers.h"
#include "oil/prices.h"
#include "oil/string_ops.h"

namespace oil {

namespace {

constexpr int log_row = 20;
constexpr int map_bottom_row = 18;  // row label r stands on screen row 18 - r
constexpr int map_first_column = 6;  // units digit of column c at 2c + 6
constexpr int pay_marker = 219;      // full block
constexpr int no_pay_marker = 176;   // light shade

// The location question is asked again on the next line, but a question on row
// 23 would hide the balance line there, and one on row 24 would scroll the map.
// When the lines still needed do not fit above the balance line, rows 19 to 22
// are blanked and the question goes on from row 19.
void keep_above_balance_line(Console& console, int lines_needed) {
    if (console.cursor_row() + lines_needed <= balance_row) return;
    blank_messages(console);
    console.locate(message_first_row, 1);
}

// Asks until the answer names a point not drilled yet; each drilled point named is charged for.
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
        game.balance = to_single(static_cast<double>(game.balance) - redrill_penalty_dollars);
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
        game.balance = to_single(static_cast<double>(game.balance) - plug_charge_dollars);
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

}  // namespace oil
