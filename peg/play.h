// SPDX-License-Identifier: MIT
// tarnok's play: program start, the game loop, pointer and selection, jumps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "peg/screen.h"
#include "peg/tarnok.h"

namespace peg {

inline constexpr std::string_view short_prompt = "(ESC) to quit (M)enu (D)isplay endgame";
inline constexpr std::string_view long_prompt =
    "(ESC) to quit (M)enu (D)isplay endgame (PGUP) to lookback";
static_assert(long_prompt.starts_with(short_prompt), "the long prompt offers the short one's keys and look-back");

// The key a prompt offers for a command, as it shows it: 'M' for "Menu" in "(M)enu". A
// command the prompt does not show this way stops the build.
constexpr char offered_key(std::string_view prompt, std::string_view command) {
    for (std::size_t i = 0; i + 3 <= prompt.size(); ++i) {
        if (prompt[i] == '(' && prompt[i + 2] == ')' && prompt[i + 1] == command[0] &&
            prompt.substr(i + 3).starts_with(command.substr(1)))
            return prompt[i + 1];
    }
    throw "the prompt shows no key for this command";
}
// The board's letter keys, either case.
inline constexpr char menu_key = offered_key(short_prompt, "Menu");
inline constexpr char display_endgame_key = offered_key(short_prompt, "Display endgame");

// True when the first argument asks for text mode: its second character is c or C.
bool text_requested(const std::vector<std::string>& args);

// The whole program, from the command line to the end. Ends by pc::ProgramEnd.
[[noreturn]] void run_tarnok(Tarnok& g, const std::vector<std::string>& args);
// The program as the PC layer runs it (pc::run): a fresh state on the machine.
[[noreturn]] void tarnok_program(pc::Machine& machine, const std::vector<std::string>& args);

// Start-up steps up to a chosen display kind: false when the display is not one
// tarnok can use (the message has then been written).
bool choose_display(Tarnok& g, const std::vector<std::string>& args);
// Sets the play mode and draws the board of cur_board afresh.
void draw_play_screen(Tarnok& g);
// Pointer on the centre hole and the short prompt, then the game loop.
[[noreturn]] void start_play(Tarnok& g);
[[noreturn]] void game_loop(Tarnok& g);

// Draws the pointer and its hole number, reads one key; 0 for a two-code key
// (already acted on), else the key's code.
int step_pointer(Tarnok& g);
// True when a peg was selected or unselected.
bool select_peg(Tarnok& g);
// The jump of the peg at `from` (the selected one) to the pointer's hole, made on
// the board and the screen unless the rules refuse it.
JumpRefusal try_jump(Tarnok& g, Cell from);

}  // namespace peg
