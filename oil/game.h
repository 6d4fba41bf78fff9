// SPDX-License-Identifier: MIT
// The game-wide state of gusherquest, its start-up, each new prospect and the command loop.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "oil/console.h"
#include "oil/geology.h"
#include "oil/prices.h"
#include "oil/wells.h"

namespace oil {

inline constexpr double end_pause_seconds = 5;

// Holiday rewards (each begins with a blank) and purchase rewards, indices 0 to 10.
inline const RewardNames reward_places = {
    " PARIS!",  " ST. THOMAS!", " THE BAHAMAS!", " PTO. VALLARTA!", " SWITZERLAND!", " ACAPULCO!",
    " JAMAICA!", " HAWAII!",    " MONTE CARLO!", " RIO!",           " NEW ZEALAND!"};
inline const RewardNames reward_prizes = {
    "ORDER THE 'VETTE!",  "ORDER THE MERCEDES!", "ORDER THE ROLLS!",   "ORDER THE FERRARI!",
    "ORDER THE LAMBORGHINI!", "ORDER THE YACHT!", "ORDER THE LEARJET!", "BUILD THE MANSION!",
    "BUY AN ISLAND!",     "ORDER THE 747!",      "BUY THE 7TH FLEET!"};

// The one state of a run, on the console that shows it. A new prospect replaces
// only `prospect`; the money, the wells and the display question's rules carry over.
struct Game {
    explicit Game(Console& console) : console(console) {}

    Console& console;

    float balance = starting_balance_dollars;  // dollars
    bool cga_display = false;  // the two-colour screen for this prospect
    std::string display_answer;
    std::string command_key;
    RewardNames place_names{};  // filled by run_game
    RewardNames prize_names{};

    Prospect prospect;

    // Kept for the whole run by drilling and completion.
    float drilling_cost = 0;  // the last well's; 0 before the first
    float porosity_cutoff = 0;
    float total_monthly_income = 0;
    float total_monthly_expense = 0;
    Well well;  // the last well drilled
};

// The rows under the map: messages, then the balance line.
inline constexpr int message_first_row = 19;
inline constexpr int message_last_row = 22;
inline constexpr int balance_row = 23;

// Blanks the message rows.
void blank_messages(Console& console);
// "YOUR ACCOUNT BALANCE IS $" and the balance on its row; the blanks after the
// figure wipe the end of a longer earlier one.
void show_balance(Game& game, int trailing_blanks);

// The answer to the display question: exactly "C" or "c" (after the blanks that
// input_line skips) means the CGA, everything else the EGA.
bool selects_cga(const std::string& display_answer);

// Title, reward tables, the first prospect, then commands until the game ends.
[[noreturn]] void run_game(Game& game);
// The program as the PC layer runs it (pc::run): the console and a fresh game on the machine.
[[noreturn]] void gusherquest_program(pc::Machine& machine, const std::vector<std::string>& args);
// Clears the prospect, asks for the display, generates and shows the new one.
void start_prospect(Game& game);
// Reads keys for ever: the balance line, the end-of-game tests, then M, N, E or D.
[[noreturn]] void command_loop(Game& game);

}  // namespace oil
