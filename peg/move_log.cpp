// SPDX-License-Identifier: MIT
// tarnok's move log: the window of jumps beside the board, and look-back through it.
#include "peg/move_log.h"

#include <string>

#include "pc/keyboard.h"
#include "peg/play.h"

namespace peg {

namespace {

// The heading sits one row above the scrolled box, so scrolling the log never moves it.
constexpr int heading_row = log_top - 1;

// One log line: from hole in columns 70-71, " - " in 73-75, to hole in 77-78.
void write_log_line(Tarnok& g, int row, int index) {
    // An index outside move_list writes nothing, which leaves the row blank.
    if (index < 0 || index >= g.board.move_count) return;
    const Move& mv = g.board.move_list[index];
    put_text(g, std::to_string(mv.from), row, log_left);
    put_text(g, " - ", row, log_left + 3);
    put_text(g, std::to_string(mv.to), row, log_left + 7);
}

}  // namespace

// The row must be the one the scroll has just emptied: log_bottom for up, log_top for down.
void show_move(Tarnok& g, Scroll dir, int row, int index) {
    scroll_box(g, 1, blank_fill(g), log_top, log_left, log_bottom, log_right, dir);
    write_log_line(g, row, index);
}

void show_last_move(Tarnok& g) {
    g.view.text_color = look(g).log;
    // The jump must already be in move_list, so after_jump calls record_move first.
    show_move(g, Scroll::up, log_bottom, g.board.move_count - 1);
    if (g.board.move_count == 1) put_text(g, "From - To", heading_row, log_left);
}

void redraw_log(Tarnok& g) {
    g.view.text_color = look(g).log;
    put_text(g, "From - To", heading_row, log_left);
    // Entries before the last eleven scroll off the top; a shorter log ends at the bottom row.
    for (int i = 0; i < g.board.move_count; ++i) show_move(g, Scroll::up, log_bottom, i);
}

void look_back(Tarnok& g) {
    const int count = g.board.move_count;
    if (count < 12) {
        flash_message(g, 0, 2, "Not enough moves, yet!");
        return;
    }
    const Look& lk = look(g);
    blank_box(g, lk.look_back_fill, 24, 0, 24, 79);
    show_prompt(g, PromptWait::no, 24, "(ESC) to resume game (\x18/\x19) to scroll");

    // The log is written in the prompt's colour while it is looked back on: show_prompt
    // leaves text_color at it.
    int bottom = count - 1;
    for (int row = log_top; row <= log_bottom; ++row) {
        const int index = count - 11 + (row - log_top);
        blank_box(g, blank_fill(g), row, log_left, row, log_right);
        write_log_line(g, row, index);
    }

    for (;;) {
        const int code = read_code(g);
        if (code == pc::key::escape) break;
        if (code != 0) continue;
        const int second = read_code(g);
        if (second == pc::scan::up && bottom >= 11) {
            --bottom;
            show_move(g, Scroll::down, log_top, bottom - 10);
        } else if (second == pc::scan::down && bottom + 1 < count) {
            ++bottom;
            show_move(g, Scroll::up, log_bottom, bottom);
        }
    }

    g.view.text_color = lk.log;
    for (int i = count - 11; i < count; ++i) show_move(g, Scroll::up, log_bottom, i);
    show_prompt(g, PromptWait::no, 24, long_prompt);
}

}  // namespace peg
