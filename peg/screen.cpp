// SPDX-License-Identifier: MIT
// tarnok's character writer, prompt and message boxes, and keys.
#include "peg/screen.h"

#include "pc/machine.h"

namespace peg {

namespace {

// Characters in graphics are exclusive-or'ed into the pixels under them.
std::uint8_t char_colour(const Tarnok& g) { return static_cast<std::uint8_t>(g.view.text_color | look(g).char_flags); }

}  // namespace

void end_program(Tarnok& g) {
    g.machine.graphics.restore_start_mode();
    g.machine.exit(0);
}

void set_board_screen(Tarnok& g) {
    g.machine.graphics.set_video_mode(g.view.screen_config.mode);
    g.view.shown_kind = g.view.screen_kind;
}

void set_text_screen(Tarnok& g) {
    g.machine.graphics.set_video_mode(3);
    g.view.shown_kind = ScreenKind::text;
}

void hide_cursor(Tarnok& g) {
    pc::Video& v = g.machine.video;
    pc::CursorShape shape = v.cursor_shape();
    if (shape.hidden()) return;
    shape.set_hidden(true);
    v.set_cursor_shape(shape);
}

void set_cursor(Tarnok& g, int row, int col) { g.machine.video.set_cursor(row, col); }

void scroll_box(Tarnok& g, int n, std::uint8_t colour, int top, int left, int bottom, int right, Scroll dir) {
    g.machine.video.scroll(dir == Scroll::up, n, colour, top, left, bottom, right);
}

void blank_box(Tarnok& g, std::uint8_t colour, int top, int left, int bottom, int right) {
    scroll_box(g, 0, colour, top, left, bottom, right, Scroll::up);
}

std::uint8_t blank_fill(const Tarnok& g) { return look(g).blank.value_or(g.view.text_color); }

void put_text(Tarnok& g, std::string_view text, int row, int col) {
    if (text.size() == 1) ++col;
    g.machine.video.write_text(row, col, text, char_colour(g));
}

void show_prompt(Tarnok& g, PromptWait wait, int row, std::string_view text) {
    const int len = static_cast<int>(text.size());
    const int col = (80 - len) / 2;
    g.view.text_color = look(g).prompt;
    blank_box(g, look(g).prompt_fill, row, col, row, col + len);
    put_text(g, text, row, col);
    if (wait == PromptWait::for_key) {
        wait_key(g);
        blank_box(g, look(g).prompt_fill, row, col, row, col + len);
    }
}

void flash_message(Tarnok& g, int extra_rows, int row, std::string_view text) {
    const int len = static_cast<int>(text.size());
    const int col = (80 - len) / 2;
    g.view.text_color = look(g).flash;
    const std::uint8_t fill = look(g).flash_fill;
    blank_box(g, fill, row, col, row + extra_rows, col + len);
    put_text(g, text, row, col);
    // The ticks are counted step by step, each as a signed 16-bit difference, so
    // that the count going back to 0 at midnight (a step back, not a moment) does
    // not hold the message for ten seconds.
    std::uint16_t last = tick_count(g);
    for (int waited = 0; waited < 36;) {
        const std::uint16_t now = tick_count(g);
        const auto step = static_cast<std::int16_t>(static_cast<std::uint16_t>(now - last));
        if (step > 0) waited += step;
        last = now;
    }
    blank_box(g, fill, row, col, row + extra_rows, col + len);
}

std::uint16_t tick_count(Tarnok& g) { return g.machine.ticks16(); }

int read_code(Tarnok& g) {
    pc::Machine& m = g.machine;
    // Testing the keyboard (which naps between empty tests) rather than blocking
    // in a read lets a Ctrl-Break that comes while waiting end tarnok the way ESC
    // does, without waiting for another key.
    for (;;) {
        if (m.take_break()) end_program(g);
        if (m.key_waiting()) break;
    }
    if (m.take_break()) end_program(g);
    return m.read_code();
}

int wait_key(Tarnok& g) {
    const int code = read_code(g);
    return code == 0 ? read_code(g) : code;
}

void put_block(Tarnok& g, int row, int col) {
    set_cursor(g, row - 1, col - 1);
    g.machine.video.write_char(look(g).block_char, char_colour(g), 1);
}

}  // namespace peg
