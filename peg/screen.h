// SPDX-License-Identifier: MIT
// tarnok's screen: the character writer, prompts and flashed messages, and keys.
#pragma once

#include <cstdint>
#include <string_view>

#include "peg/board.h"
#include "peg/keys.h"
#include "peg/tarnok.h"

namespace peg {

// Ends the program: the mode in force at start comes back, exit status 0.
[[noreturn]] void end_program(Tarnok& g);

// Sets the board's display mode (which clears the screen); board screens then
// draw in the board's look.
void set_board_screen(Tarnok& g);
// Sets text mode 3 for a screen of text (the menu, the instructions).
void set_text_screen(Tarnok& g);

void hide_cursor(Tarnok& g);
void set_cursor(Tarnok& g, int row, int col);
enum class Scroll { up, down };
// Scrolls the box (top, left)-(bottom, right) by n lines; n = 0 blanks it. colour
// is an attribute in text and a pixel colour in graphics.
void scroll_box(Tarnok& g, int n, std::uint8_t colour, int top, int left, int bottom, int right, Scroll dir);
void blank_box(Tarnok& g, std::uint8_t colour, int top, int left, int bottom, int right);
// The colour a line is blanked with in the look on view: its fill in graphics,
// text_color in text.
std::uint8_t blank_fill(const Tarnok& g);
// Writes text from (row, col) in text_color; a one-character text goes one column
// further right, so one-digit numbers stand right-aligned in two-column fields.
void put_text(Tarnok& g, std::string_view text, int row, int col);
// Whether a prompt waits for a key and then blanks itself again.
enum class PromptWait { no, for_key };
// Centres text on row in the prompt colour.
void show_prompt(Tarnok& g, PromptWait wait, int row, std::string_view text);
// Centres text on row in the message colour for 36 ticks, then blanks it.
void flash_message(Tarnok& g, int extra_rows, int row, std::string_view text);
std::uint16_t tick_count(Tarnok& g);
// One code from the keyboard: a two-code key gives 0, then its scan code.
int read_code(Tarnok& g);
// The next key: its character, or the scan code of a two-code key.
int wait_key(Tarnok& g);
// One banner block at (row, col) counted from 1.
void put_block(Tarnok& g, int row, int col);

}  // namespace peg
