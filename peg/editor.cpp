// tarnok's board editor: the starting board and the endgame locations, edited on
// the game's own board screen, and the confirmation before play.
#include "peg/menus.h"

#include "pc/machine.h"
#include "peg/play.h"
#include "peg/screen.h"

namespace peg {

namespace {

constexpr int key_return = 13, key_esc = 27, key_space = 32;

std::uint8_t header_colour(const Tarnok& g) { return g.graphics() ? colour::gfx_prompt : colour::text_prompt; }

void blank_header(Tarnok& g) {
    scroll_box(g, 0, g.graphics() ? colour::gfx_screen : colour::text_prompt, 0, 0, 2, 79, 1);
}

void show_board(Tarnok& g, const std::array<std::uint8_t, hole_count>& board) {
    for (int i = 0; i < hole_count; ++i) put_at_hole(g, g.pic_pos[i], board[i] != 0 ? g.peg_pic : g.empty_pic);
}

void start_header(Tarnok& g) {
    blank_header(g);
    g.text_color = header_colour(g);
    put_text(g, "SPACE or RETURN to set peg/hole  P to play this board  C to clear entire board", 1, 0);
    put_text(g, "E to edit endpoints.", 2, 0);
    show_prompt(g, 0, 2, "STARTING BOARD:");
    draw_pegs(g);
}

void endgame_header(Tarnok& g) {
    blank_header(g);
    g.text_color = header_colour(g);
    put_text(g, "SPACE or RETURN to toggle endpoints   C clear endpoints   P to play this game", 1, 0);
    put_text(g, "B to edit board.", 2, 0);
    show_prompt(g, 0, 2, "ENDGAME LOCATIONS:");
    show_board(g, g.end_board);
}

void flip(Tarnok& g, std::array<std::uint8_t, hole_count>& board) {
    std::uint8_t& b = board[g.ptr_hole];
    b = b != 0 ? 0 : 1;
    put_at_hole(g, g.pic_pos[g.ptr_hole], b != 0 ? g.peg_pic : g.empty_pic);
}

// True when the player answers y or Y.
bool confirmed(Tarnok& g) {
    blank_header(g);
    show_prompt(g, 0, 1, "Only if you're positive that you have the START & END boards you want!");
    show_prompt(g, 0, 2, "ARE YOU SURE? <y/n>");
    const int code = read_code(g);
    // A two-code key declines; its scan code is taken too, so that it cannot
    // arrive afterwards as a command letter.
    if (code == 0) read_code(g);
    return code == 'y' || code == 'Y';
}

// How a screen of the editor ended.
enum class Outcome { to_start, play, escape };

Outcome endgame_screen(Tarnok& g) {
    endgame_header(g);
    for (;;) {
        const int key = step_pointer(g);
        g.pic_color = colour::pic_plain;
        switch (key) {
            case key_space:
            case key_return: flip(g, g.end_board); break;
            case 'C':
            case 'c':
                g.end_board.fill(0);
                endgame_header(g);
                break;
            case 'B':
            case 'b': return Outcome::to_start;
            case 'P':
            case 'p':
                if (confirmed(g)) return Outcome::play;
                endgame_header(g);
                break;
            case key_esc: return Outcome::escape;
            default: break;  // two-code keys (0) and the rest
        }
    }
}

Outcome start_screen(Tarnok& g) {
    start_header(g);
    for (;;) {
        int key = 0;
        while (key == 0) key = step_pointer(g);
        g.pic_color = colour::pic_plain;
        switch (key) {
            case key_space:
            case key_return: flip(g, g.cur_board); break;
            case 'C':
            case 'c':
                g.cur_board.fill(0);
                draw_pegs(g);
                break;
            case 'E':
            case 'e': {
                const Outcome from_endgame = endgame_screen(g);
                if (from_endgame != Outcome::to_start) return from_endgame;
                start_header(g);
                break;
            }
            case 'P':
            case 'p':
                if (confirmed(g)) return Outcome::play;
                start_header(g);
                break;
            case key_esc: return Outcome::escape;
            default: break;
        }
    }
}

}  // namespace

void edit_boards(Tarnok& g, char kind) {
    const auto saved_cur = g.cur_board;
    const auto saved_end = g.end_board;
    g.screen_kind = kind;
    g.machine->graphics.set_video_mode(g.screen_config.mode);
    draw_board(g);
    if (g.graphics()) {
        g.text_color = colour::gfx_title;
        put_text(g, "Edit Mode", 20, 18);
    } else {
        g.text_color = colour::text_title;
        put_text(g, "Edit Mode", 18, 19);
    }
    show_prompt(g, 0, 24, "ESC to exit without changes");
    g.ptr_row = 4;
    g.ptr_col = 4;
    g.ptr_hole = static_cast<std::int16_t>(hole_at(4, 4) - 1);
    g.sel_row = g.sel_col = 0;

    switch (start_screen(g)) {
        case Outcome::play: g.move_count = 0; break;
        case Outcome::escape:
        case Outcome::to_start:
            g.cur_board = saved_cur;
            g.end_board = saved_end;
            break;
    }
}

}  // namespace peg
