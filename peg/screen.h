// tarnok's screen: the character writer, prompts and flashed messages, and the
// drawing of the board in graphics (mode 16) and text (mode 3).
#pragma once

#include <cstdint>
#include <string_view>

#include "peg/board.h"

namespace peg {

// Colours by role: graphics colour numbers (written by exclusive-or over the fill
// shown beside them) and text attributes.
namespace colour {
inline constexpr std::uint8_t gfx_screen = 1, gfx_face = 3, gfx_outline = 0, gfx_right_side = 7,
                              gfx_bottom_side = 8, gfx_legend = 8, gfx_title = 5, gfx_prompt = 15,
                              gfx_flash = 11, gfx_log = 14, gfx_look_back = 15, gfx_pointer = 10;
inline constexpr std::uint8_t text_screen = 0x11, text_face = 0x3B, text_shadow = 0x00,
                              text_title = 0x34, text_prompt = 0x1E, text_flash = 0x1A,
                              text_log = 0x1F, text_look_back = 0x1E;
inline constexpr std::uint8_t pic_plain = 0, pic_lit = 10;
}  // namespace colour

// Ends the program: the mode in force at start comes back, exit status 0.
[[noreturn]] void end_program(Tarnok& g);

void hide_cursor(Tarnok& g);
void set_cursor(Tarnok& g, int row, int col);
// Scrolls the box (top, left)-(bottom, right) by n lines, up when up is 1; n = 0
// blanks it. colour is an attribute in text and a pixel colour in graphics.
void scroll_box(Tarnok& g, int n, std::uint8_t colour, int top, int left, int bottom, int right, int up);
// Writes text from (row, col) in text_color; a one-character text goes one column
// further right, so one-digit numbers stand right-aligned in two-column fields.
void put_text(Tarnok& g, std::string_view text, int row, int col);
// Centres text on row in the prompt colour; with wait set, waits for a key and
// blanks it again.
void show_prompt(Tarnok& g, int wait, int row, std::string_view text);
// Centres text on row in the message colour for 36 ticks, then blanks it.
void flash_message(Tarnok& g, int extra_rows, int row, std::string_view text);
std::uint16_t tick_count(Tarnok& g);
// One code from the keyboard: a two-code key gives 0, then its scan code.
int read_code(Tarnok& g);
// The next key: its character, or the scan code of a two-code key.
int wait_key(Tarnok& g);
// One banner block at (row, col) counted from 1.
void put_block(Tarnok& g, int row, int col);

void put_at_hole(Tarnok& g, int first, int second, const Picture& picture);
void put_at_hole(Tarnok& g, PicPos pos, const Picture& picture);
void draw_pegs(Tarnok& g);
void draw_board_gfx(Tarnok& g);
void draw_board_text(Tarnok& g);
// The board background of the display kind in force.
void draw_board(Tarnok& g);

}  // namespace peg
