// SPDX-License-Identifier: MIT
// Start-up, the display question, each new prospect and the command loop of gusherquest.
#include "oil/game.h"

#include "oil/display.h"
#include "oil/geology.h"
#include "oil/string_ops.h"

namespace oil {

namespace {

// The second of the message rows 19 to 22, so blank_messages wipes the question and its reply at
// the next key.
constexpr int quit_question_row = 20;

void show_title(Console& console) {
    print_line(console, "GUSHERQUEST: VERSION 1.1");
    print_line(console, spaces(13) + "An oil exploration game of maps, wells and money");
    print_line(console, spaces(10) + "Rebuilt for today's PC by the dosgames developers");
    print_line(console, "");
    print_line(console, " This version includes automatic accounting with running balance.");
    print_line(console, "");
    print_line(console, "Please see GUSH.DOC for information about the enhanced version with");
    print_line(console, "automatic cashflow tracking and detailed financial statements.");
    print_line(console, "");
    print_line(console, "Your beginning account is $5,000,000. Don't forget that new");
    print_line(console, "prospects and redrilling old locations cost extra. Happy Hunting.");
    print_line(console, "");
}

// Generation draws from the console's generator and prints its progress there.
GenerationServices console_services(Console& console) {
    // The callbacks hold the console by reference, so they must not outlive it; start_prospect
    // uses them for a single generate_prospect call.
    GenerationServices services;
    services.rnd = [&console] { return console.rnd(); };
    services.reseed = [&console] { console.seed_random(console.clock_seconds()); };
    services.progress_line = [&console](const std::string& word, int number) {
        console.print_text(word);
        // A negative number prints the word alone, as for the headings that generate_prospect
        // sends with -1.
        if (number >= 0) console.print_number(number);
        console.end_line();
    };
    return services;
}

[[noreturn]] void end_game(Console& console, const std::string& message) {
    print_line(console, message);
    console.delay_seconds(end_pause_seconds);
    console.end_program();
}

// Polls without a pause until a key arrives. Extended keys come back as two characters, so they
// match no one-letter command.
std::string wait_for_key(Console& console) {
    for (;;) {
        std::string key = console.poll_key();
        if (!key.empty()) return key;
    }
}

}  // namespace

void blank_messages(Console& console) {
    for (int row = message_first_row; row <= message_last_row; ++row) {
        console.locate(row, 1);
        console.print_text(spaces(screen_cols));
        // The 80 blanks already carry the cursor to the next row and this moves it further, so
        // each pass places its row with locate.
        console.end_line();
    }
}

void show_balance(Game& game, int trailing_blanks) {
    Console& console = game.console;
    console.locate(balance_row, 1);
    console.print_text("YOUR ACCOUNT BALANCE IS $");
    console.print_number(game.balance);
    if (trailing_blanks > 0) console.print_text(spaces(trailing_blanks));
    console.end_line();
}

bool selects_cga(const std::string& display_answer) {
    return display_answer == "C" || display_answer == "c";
}

void gusherquest_program(pc::Machine& machine, const std::vector<std::string>&) {
    run_program(machine, [](Console& console) {
        Game game(console);
        run_game(game);
    });
}

void run_game(Game& game) {
    Console& console = game.console;
    console.set_screen_mode(text_mode);
    game.balance = starting_balance_dollars;
    show_title(console);
    game.place_names = reward_places;
    game.prize_names = reward_prizes;
    start_prospect(game);
    command_loop(game);
}

void start_prospect(Game& game) {
    Console& console = game.console;
    // build_surface reads the four corner cells of a grid but never writes them, so both grids
    // must start at zero here and not keep the last prospect's values.
    game.prospect = Prospect{};
    // On the first prospect the mode is already text and the title stays on screen. Later this
    // leaves graphics, which also ends the fixed screen, so the question and the progress lines
    // can scroll again.
    console.set_screen_mode(text_mode);
    console.seed_random(console.clock_seconds());
    console.end_line();
    game.display_answer = console.input_line(" EGA (E) OR CGA (C)");
    game.cga_display = selects_cga(game.display_answer);
    // Must come before show_prospect, which reads the finished grids and levels, and while text
    // mode is on, since progress is printed as it runs.
    generate_prospect(game.prospect, console_services(console));
    show_prospect(game);
    // From here on nothing typed or reported may scroll the map away.
    console.set_fixed_screen(true);
}

void command_loop(Game& game) {
    Console& console = game.console;
    for (;;) {
        game.command_key = wait_for_key(console);

        // Drawn after the key arrives and before the command runs, so a charge made by a command
        // shows here at the following key.
        show_balance(game, 6);
        blank_messages(console);
        console.locate(message_first_row, 1);

        if (game.balance < least_balance_dollars) end_game(console, "YOU'RE OUT OF CASH. SORRY, NO CREDIT FOR YOU.");
        // Both tests run on every key, whatever the command. With a last well at 400,000 and a
        // balance of 350,000, even M ends the game; before the first well the cost is 0.
        if (game.drilling_cost > game.balance) {
            end_game(console, "NOT ENOUGH CASH TO DRILL. SORRY, NO CREDIT.");
        }

        std::string command = upper_case(game.command_key);
        if (command == "M") {
            show_3d_view(game, progress_line(console));
            continue;
        }
        if (command == "N") {
            charge_month(game, new_prospect_cost_dollars);
            start_prospect(game);
            continue;
        }
        if (command == "E") {
            console.locate(quit_question_row, 1);
            game.command_key = console.input_line("DO YOU WANT TO QUIT");
            // Only the first letter counts, so "yes" quits. An empty reply matches no command and
            // the loop goes on.
            game.command_key = upper_case(left_part(game.command_key, 1));
            if (game.command_key == "Y") console.end_program();
            command = game.command_key;  // a reply starting with D drills at once
        }
        // The M and N tests are already past, so those letters as a reply to the quit question do
        // nothing.
        if (command == "D") drill_well(game);
    }
}

}  // namespace oil
