// SPDX-License-Identifier: MIT
// tarnok's program start, the game loop, selection and jumps.
#include "peg/play.h"

#include <string>

#include "pc/keyboard.h"
#include "pc/machine.h"
#include "peg/board_drawing.h"
#include "peg/keys.h"
#include "peg/menus.h"
#include "peg/move_log.h"
#include "peg/title.h"

namespace peg {

namespace {

// What the game loop does after a key: read the next one, open the menu, or see
// whether a jump is left.
enum class Next { next_pass, menu_step, no_jump_test };

void put_at_cell(Tarnok& g, Cell cell, const Picture& picture) {
    const int hole = hole_at(cell);
    if (hole > 0) put_at_hole(g, pic_pos(g)[hole - 1], picture);
}

void show_endgame(Tarnok& g) {
    g.view.pic_color = colour::pic_plain;
    draw_board_array(g, g.board.end_board);
    show_prompt(g, PromptWait::for_key, 2, "Press any key to resume game.");
    draw_pegs(g);
}

void show_play_prompt(Tarnok& g) {
    show_prompt(g, PromptWait::no, 24, g.board.move_count < 12 ? short_prompt : long_prompt);
}

// The menu, then the log and the pointer put back for the game as it now stands.
void menu_step(Tarnok& g) {
    main_menu(g);
    PlayView& v = g.view;
    if (g.board.move_count > 0) {
        redraw_log(g);
        const int last_to = g.board.move_list[g.board.move_count - 1].to;
        if (is_hole_number(last_to)) {
            v.set_pointer(cell_of(last_to));
            v.ptr_hole = static_cast<std::int16_t>(last_to - 1);
        }
        v.selected.reset();
    } else if (v.selected) {
        // A selection kept over the menu is only good while its hole still holds
        // a peg: a new or loaded board may have emptied it, and a jump from an
        // empty hole would put a peg on the board from nowhere.
        const int sel = hole_at(*v.selected);
        if (sel < 0 || g.board.cur_board[sel - 1] != 1) v.selected.reset();
    }
    show_play_prompt(g);
}

// A made jump from `from`: into the log, and the win test.
Next after_jump(Tarnok& g, Cell from) {
    Board& b = g.board;
    record_move(b, hole_at(from), hole_at(g.view.pointer()));
    show_last_move(g);
    g.view.selected.reset();
    if (b.move_count == 12) show_prompt(g, PromptWait::no, 24, long_prompt);
    if (won(b)) {
        show_prompt(g, PromptWait::no, 1, "Congratulations! You have won!");
        show_prompt(g, PromptWait::for_key, 2, "Press any key...");
        return Next::menu_step;
    }
    return Next::no_jump_test;
}

Next select_or_jump(Tarnok& g) {
    if (select_peg(g)) return Next::next_pass;
    if (!g.view.selected) return Next::next_pass;
    const Cell from = *g.view.selected;
    if (try_jump(g, from) != JumpRefusal::none) {
        flash_message(g, 0, 2, "Illegal jump!");
        return Next::next_pass;
    }
    return after_jump(g, from);
}

}  // namespace

bool text_requested(const std::vector<std::string>& args) {
    if (args.empty() || args[0].size() < 2) return false;
    return args[0][1] == 'c' || args[0][1] == 'C';
}

bool choose_display(Tarnok& g, const std::vector<std::string>& args) {
    pc::Machine& m = g.machine;
    PlayView& v = g.view;
    const bool want_text = text_requested(args);
    if (want_text) v.screen_kind = ScreenKind::text;
    m.graphics.set_video_mode(5);
    v.screen_config = m.graphics.video_config();
    const int display_type = v.screen_config.display_type;
    if (m.graphics.set_video_mode(16) && !want_text && display_type > 2) {
        v.screen_kind = ScreenKind::graphics;
    } else if (m.graphics.set_video_mode(3) && display_type != 1) {
        v.screen_kind = ScreenKind::text;
    } else {
        m.dos.write_stdout("Sorry your monitor/adapter type isn't supported by Tarnok");
        return false;
    }
    v.shown_kind = v.screen_kind;
    v.screen_config = m.graphics.video_config();
    return true;
}

void tarnok_program(pc::Machine& machine, const std::vector<std::string>& args) {
    Tarnok g(machine);
    run_tarnok(g, args);
}

void run_tarnok(Tarnok& g, const std::vector<std::string>& args) {
    if (!choose_display(g, args)) g.machine.exit(0);
    show_title(g);
    // The title's menu may have set up a game and drawn it.
    if (!title_key(g)) {
        set_standard_board(g.board);
        draw_play_screen(g);
    }
    start_play(g);
}

void draw_play_screen(Tarnok& g) {
    set_board_screen(g);
    draw_board(g);
    draw_pegs(g);
}

void start_play(Tarnok& g) {
    g.view.set_pointer(cell_of(centre_hole));
    show_prompt(g, PromptWait::no, 24, short_prompt);
    game_loop(g);
}

void game_loop(Tarnok& g) {
    for (;;) {
        const int key = step_pointer(g);
        Next next = Next::no_jump_test;
        if (key == 0) {
            next = Next::next_pass;
        } else if (key == pc::key::enter || key == pc::key::space) {
            next = select_or_jump(g);
        } else if (key == pc::key::escape) {
            end_program(g);
        } else if (upper(key) == display_endgame_key) {
            show_endgame(g);
            next = Next::next_pass;
        } else if (upper(key) == menu_key) {
            next = Next::menu_step;
        }
        // A lost game opens the menu, and the menu is followed by the no-jump test.
        while (next != Next::next_pass) {
            if (next == Next::menu_step) {
                menu_step(g);
                next = Next::no_jump_test;
            } else if (any_jump_left(g.board)) {
                next = Next::next_pass;
            } else {
                show_prompt(g, PromptWait::no, 1, "Ooops! Looks like you lost this one...");
                show_prompt(g, PromptWait::for_key, 2, "Press any key");
                next = Next::menu_step;
            }
        }
    }
}

int step_pointer(Tarnok& g) {
    PlayView& v = g.view;
    int hole = hole_at(v.pointer());
    if (hole < 0) {
        // The pointer always stands on a hole; should it ever not, it goes home.
        v.set_pointer(cell_of(centre_hole));
        hole = centre_hole;
    }
    const Look& lk = look(g);
    v.text_color = lk.legend;
    blank_box(g, lk.legend_fill, 6, 58, 6, 60);
    put_text(g, std::to_string(hole), 6, 58);
    v.ptr_hole = static_cast<std::int16_t>(hole - 1);

    const PicPos at = pic_pos(g)[v.ptr_hole];
    const PicPos place = moved(at, lk.pointer_offset);
    v.pic_color = colour::pic_lit;
    put_at_hole(g, place, v.pointer_pic);

    v.waiting_at_pointer = true;
    const int code = read_code(g);
    v.waiting_at_pointer = false;
    if (code != 0) return code;
    Direction dir{};
    switch (read_code(g)) {
        case pc::scan::up: dir = Direction::up; break;
        case pc::scan::down: dir = Direction::down; break;
        case pc::scan::left: dir = Direction::left; break;
        case pc::scan::right: dir = Direction::right; break;
        case pc::scan::pgup:
            if (!v.editing) look_back(g);
            return 0;
        default: return 0;
    }
    v.set_pointer(step_cell(v.pointer(), dir));
    // Erase the arrow at its old place; the next pass draws it at the new one.
    erase_pointer(g, place);
    return 0;
}

bool select_peg(Tarnok& g) {
    PlayView& v = g.view;
    const PicPos at = pic_pos(g)[v.ptr_hole];
    if (!v.selected && g.board.cur_board[v.ptr_hole] == 1) {
        draw_selected(g, at);
        v.pic_color = colour::pic_lit;
        v.selected = v.pointer();
        return true;
    }
    if (v.selected == v.pointer()) {
        v.pic_color = colour::pic_plain;
        put_at_hole(g, at, v.peg_pic);
        v.selected.reset();
        return true;
    }
    if (g.board.cur_board[v.ptr_hole] == 0 && !v.selected) flash_message(g, 0, 2, "Find a peg!");
    return false;
}

JumpRefusal try_jump(Tarnok& g, Cell from) {
    const JumpRefusal refusal = check_jump(g.board, from, g.view.pointer());
    if (refusal != JumpRefusal::none) return refusal;
    const JumpCells c = jump_cells(from, g.view.pointer());
    g.view.pic_color = colour::pic_plain;
    put_at_cell(g, c.from, g.view.empty_pic);
    put_at_cell(g, c.to, g.view.peg_pic);
    put_at_cell(g, c.mid, g.view.empty_pic);
    make_jump(g.board, c);
    return JumpRefusal::none;
}

}  // namespace peg
