// tarnok's program start, game loop, selection and jumps, move log and look-back.
#include "peg/play.h"

#include <string>

#include "pc/machine.h"
#include "peg/menu_entry.h"
#include "peg/screen.h"

namespace peg {

namespace {

constexpr int key_return = 13, key_esc = 27, key_space = 32;

std::uint8_t log_colour(const Tarnok& g) { return g.graphics() ? colour::gfx_log : colour::text_log; }

// What the game loop does after a key: read the next one, open the menu, or see
// whether a jump is left.
enum class Next { next_pass, menu_step, no_jump_test };

// One log line: from hole in columns 70-71, " - " in 73-75, to hole in 77-78.
void write_log_line(Tarnok& g, int row, int index) {
    if (index < 0 || index >= g.move_count) return;
    const Move& mv = g.move_list[index];
    put_text(g, std::to_string(mv.from), row, log_left);
    put_text(g, " - ", row, log_left + 3);
    put_text(g, std::to_string(mv.to), row, log_left + 7);
}

void put_at_cell(Tarnok& g, int row, int col, const Picture& picture) {
    const int hole = hole_at(row, col);
    if (hole > 0) put_at_hole(g, g.pic_pos[hole - 1], picture);
}

void show_endgame(Tarnok& g) {
    g.pic_color = colour::pic_plain;
    for (int i = 0; i < hole_count; ++i) {
        put_at_hole(g, g.pic_pos[i], g.end_board[i] != 0 ? g.peg_pic : g.empty_pic);
    }
    show_prompt(g, 1, 2, "Press any key to resume game.");
    draw_pegs(g);
}

void show_play_prompt(Tarnok& g) {
    show_prompt(g, 0, 24, g.move_count < 12 ? short_prompt : long_prompt);
}

// The menu, then the log and the pointer put back for the game as it now stands.
void menu_step(Tarnok& g) {
    main_menu(g);
    if (g.move_count > 0) {
        redraw_log(g);
        const int last_to = g.move_list[g.move_count - 1].to;
        for (int row = 0; row < grid_size; ++row) {
            for (int col = 0; col < grid_size; ++col) {
                if (hole_at(row, col) == last_to) {
                    g.ptr_row = static_cast<std::int16_t>(row);
                    g.ptr_col = static_cast<std::int16_t>(col);
                    g.ptr_hole = static_cast<std::int16_t>(last_to - 1);
                }
            }
        }
        g.sel_row = g.sel_col = 0;
    } else if (g.sel_row != 0) {
        // A selection kept over the menu is only good while its hole still holds
        // a peg: a new or loaded board may have emptied it, and a jump from an
        // empty hole would put a peg on the board from nowhere.
        const int sel = hole_at(g.sel_row, g.sel_col);
        if (sel < 0 || g.cur_board[sel - 1] != 1) g.sel_row = g.sel_col = 0;
    }
    show_play_prompt(g);
}

// A made jump: into the log, and the win test.
Next after_jump(Tarnok& g) {
    g.text_color = log_colour(g);
    record_move(g, hole_at(g.sel_row, g.sel_col), hole_at(g.ptr_row, g.ptr_col));
    show_move(g, 1, log_bottom, g.move_count - 1);
    g.sel_row = g.sel_col = 0;
    if (g.move_count == 1) put_text(g, "From - To", 4, log_left);
    if (g.move_count == 12) show_prompt(g, 0, 24, long_prompt);
    if (boards_match(g)) {
        show_prompt(g, 0, 1, "Congratulations! You have won!");
        show_prompt(g, 1, 2, "Press any key...");
        return Next::menu_step;
    }
    return Next::no_jump_test;
}

Next select_or_jump(Tarnok& g) {
    if (select_peg(g) != 0) return Next::next_pass;
    if (g.sel_row == 0) return Next::next_pass;
    if (try_jump(g) != 0) {
        flash_message(g, 0, 2, "Illegal jump!");
        return Next::next_pass;
    }
    return after_jump(g);
}

}  // namespace

bool text_requested(const std::vector<std::string>& args) {
    if (args.empty() || args[0].size() < 2) return false;
    return args[0][1] == 'c' || args[0][1] == 'C';
}

bool choose_display(Tarnok& g, const std::vector<std::string>& args) {
    pc::Machine& m = *g.machine;
    const bool want_text = text_requested(args);
    if (want_text) g.screen_kind = 'c';
    m.graphics.set_video_mode(5);
    g.screen_config = m.graphics.video_config();
    const int display_type = g.screen_config.display_type;
    if (m.graphics.set_video_mode(16) && !want_text && display_type > 2) {
        g.screen_kind = 'e';
    } else if (m.graphics.set_video_mode(3) && display_type != 1) {
        g.screen_kind = 'c';
    } else {
        m.dos.write_stdout("Sorry your monitor/adapter type isn't supported by Tarnok");
        return false;
    }
    g.screen_config = m.graphics.video_config();
    return true;
}

void tarnok_program(pc::Machine& machine, const std::vector<std::string>& args) {
    Tarnok g;
    g.machine = &machine;
    run_tarnok(g, args);
}

void run_tarnok(Tarnok& g, const std::vector<std::string>& args) {
    if (!choose_display(g, args)) g.machine->exit(0);
    show_title(g);
    if (!title_key(g)) {
        set_standard_board(g);
        draw_play_screen(g);
    }
    start_play(g);
}

void draw_play_screen(Tarnok& g) {
    g.machine->graphics.set_video_mode(g.screen_config.mode);
    draw_board(g);
    draw_pegs(g);
}

void start_play(Tarnok& g) {
    g.ptr_row = 4;
    g.ptr_col = 4;
    show_prompt(g, 0, 24, short_prompt);
    game_loop(g);
}

void game_loop(Tarnok& g) {
    for (;;) {
        const int key = step_pointer(g);
        Next next = Next::no_jump_test;
        if (key == 0) {
            next = Next::next_pass;
        } else if (key == key_return || key == key_space) {
            next = select_or_jump(g);
        } else if (key == key_esc) {
            end_program(g);
        } else if (key == 'D' || key == 'd') {
            show_endgame(g);
            next = Next::next_pass;
        } else if (key == 'M' || key == 'm') {
            next = Next::menu_step;
        }
        // A lost game opens the menu, and the menu is followed by the no-jump test.
        while (next != Next::next_pass) {
            if (next == Next::menu_step) {
                menu_step(g);
                next = Next::no_jump_test;
            } else if (any_jump_left(g) != 0) {
                next = Next::next_pass;
            } else {
                show_prompt(g, 0, 1, "Ooops! Looks like you lost this one...");
                show_prompt(g, 1, 2, "Press any key");
                next = Next::menu_step;
            }
        }
    }
}

int step_pointer(Tarnok& g) {
    pc::Machine& m = *g.machine;
    int hole = hole_at(g.ptr_row, g.ptr_col);
    if (hole < 0) {
        // The pointer always stands on a hole; should it ever not, it goes home.
        g.ptr_row = g.ptr_col = 4;
        hole = centre_hole;
    }
    if (g.graphics()) {
        g.text_color = colour::gfx_legend;
        scroll_box(g, 0, colour::gfx_face, 6, 58, 6, 60, 1);
    } else {
        g.text_color = colour::text_face;
        scroll_box(g, 0, colour::text_face, 6, 58, 6, 60, 1);
    }
    put_text(g, std::to_string(hole), 6, 58);
    g.ptr_hole = static_cast<std::int16_t>(hole - 1);

    const PicPos at = g.pic_pos[g.ptr_hole];
    const PicPos place = g.graphics() ? PicPos{at.first, static_cast<std::int16_t>(at.second - 12)}
                                      : PicPos{static_cast<std::int16_t>(at.first - 1), at.second};
    if (!g.graphics()) g.pic_color = colour::pic_lit;
    put_at_hole(g, place, g.pointer_pic);

    const int code = read_code(g);
    if (code != 0) return code;
    switch (read_code(g)) {
        case pc::scan::up: move_pointer(g, Direction::up); break;
        case pc::scan::down: move_pointer(g, Direction::down); break;
        case pc::scan::left: move_pointer(g, Direction::left); break;
        case pc::scan::right: move_pointer(g, Direction::right); break;
        case pc::scan::pgup:
            if (g.editing == 0) look_back(g);
            return 0;
        default: return 0;
    }
    // Erase the arrow at its old place; the next pass draws it at the new one.
    if (g.graphics()) {
        m.graphics.set_colour(colour::gfx_face);
        m.graphics.rectangle(true, place.first + 1, place.second + 1, place.first + 11, place.second + 10);
    } else {
        put_at_hole(g, place, Picture{{}, " "});
    }
    return 0;
}

int select_peg(Tarnok& g) {
    const PicPos at = g.pic_pos[g.ptr_hole];
    if (g.sel_row == 0 && g.cur_board[g.ptr_hole] == 1) {
        if (g.graphics()) {
            pc::Graphics& gfx = g.machine->graphics;
            gfx.set_colour(colour::gfx_pointer);
            gfx.ellipse(true, at.first, at.second, at.first + 10, at.second + 10);
        } else {
            put_at_hole(g, at, g.peg_pic);
            g.pic_color = colour::pic_lit;
        }
        g.sel_row = g.ptr_row;
        g.sel_col = g.ptr_col;
        return 1;
    }
    if (g.sel_row == g.ptr_row && g.sel_col == g.ptr_col) {
        if (!g.graphics()) g.pic_color = colour::pic_plain;
        put_at_hole(g, at, g.peg_pic);
        g.sel_row = g.sel_col = 0;
        return 1;
    }
    if (g.cur_board[g.ptr_hole] == 0 && g.sel_row == 0) flash_message(g, 0, 2, "Find a peg!");
    return 0;
}

int try_jump(Tarnok& g) {
    if (check_jump(g) != JumpRefusal::none) return 2;
    const JumpCells c = jump_cells(g);
    if (!g.graphics()) g.pic_color = colour::pic_plain;
    put_at_cell(g, c.from_row, c.from_col, g.empty_pic);
    put_at_cell(g, c.to_row, c.to_col, g.peg_pic);
    put_at_cell(g, c.mid_row, c.mid_col, g.empty_pic);
    g.cur_board[hole_at(c.from_row, c.from_col) - 1] = 0;
    g.cur_board[hole_at(c.mid_row, c.mid_col) - 1] = 0;
    g.cur_board[hole_at(c.to_row, c.to_col) - 1] = 1;
    return 0;
}

void show_move(Tarnok& g, int direction, int row, int index) {
    const std::uint8_t fill = g.graphics() ? colour::gfx_screen : g.text_color;
    scroll_box(g, 1, fill, log_top, log_left, log_bottom, log_right, direction == 1 ? 1 : 0);
    write_log_line(g, row, index);
}

void redraw_log(Tarnok& g) {
    g.text_color = log_colour(g);
    put_text(g, "From - To", 4, log_left);
    for (int i = 0; i < g.move_count; ++i) show_move(g, 1, log_bottom, i);
}

void look_back(Tarnok& g) {
    if (g.move_count < 12) {
        flash_message(g, 0, 2, "Not enough moves, yet!");
        return;
    }
    g.text_color = g.graphics() ? colour::gfx_look_back : colour::text_look_back;
    scroll_box(g, 0, g.graphics() ? colour::gfx_screen : colour::text_look_back, 24, 0, 24, 79, 1);
    show_prompt(g, 0, 24, "(ESC) to resume game (\x18/\x19) to scroll");

    // show_prompt left text_color at the prompt colour, which is look-back's too.
    const std::uint8_t fill = g.graphics() ? colour::gfx_screen : g.text_color;
    int bottom = g.move_count - 1;
    for (int row = log_top; row <= log_bottom; ++row) {
        const int index = g.move_count - 11 + (row - log_top);
        scroll_box(g, 0, fill, row, log_left, row, log_right, 1);
        write_log_line(g, row, index);
    }

    for (;;) {
        const int code = read_code(g);
        if (code == key_esc) break;
        if (code != 0) continue;
        const int second = read_code(g);
        if (second == pc::scan::up && bottom >= 11) {
            --bottom;
            show_move(g, 0, log_top, bottom - 10);
        } else if (second == pc::scan::down && bottom + 1 < g.move_count) {
            ++bottom;
            show_move(g, 1, log_bottom, bottom);
        }
    }

    g.text_color = log_colour(g);
    for (int i = g.move_count - 11; i < g.move_count; ++i) show_move(g, 1, log_bottom, i);
    show_prompt(g, 0, 24, long_prompt);
}

}  // namespace peg
