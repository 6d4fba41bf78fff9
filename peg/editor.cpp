// SPDX-License-Identifier: MIT
// tarnok's board editor: the starting board and the endgame locations, edited on
// the game's own board screen, and the confirmation before play.
#include "peg/menus.h"

#include "pc/keyboard.h"
#include "pc/machine.h"
#include "peg/board_drawing.h"
#include "peg/play.h"
#include "peg/screen.h"

namespace peg {

namespace {

// The three header rows, blanked and written in the prompt's look.
void blank_header(Tarnok& g) { blank_box(g, look(g).prompt_fill, 0, 0, 2, 79); }

void start_header(Tarnok& g) {
    blank_header(g);
    g.view.text_color = look(g).prompt;
    put_text(g, "SPACE or RETURN to set peg/hole  P to play this board  C to clear entire board", 1, 0);
    put_text(g, "E to edit endpoints.", 2, 0);
    show_prompt(g, PromptWait::no, 2, "STARTING BOARD:");
    draw_pegs(g);
}

void endgame_header(Tarnok& g) {
    blank_header(g);
    g.view.text_color = look(g).prompt;
    put_text(g, "SPACE or RETURN to toggle endpoints   C clear endpoints   P to play this game", 1, 0);
    put_text(g, "B to edit board.", 2, 0);
    show_prompt(g, PromptWait::no, 2, "ENDGAME LOCATIONS:");
    draw_board_array(g, g.board.end_board);
}

void flip(Tarnok& g, BoardBytes& board) {
    std::uint8_t& b = board[g.view.ptr_hole];
    b = b != 0 ? 0 : 1;
    put_at_hole(g, pic_pos(g)[g.view.ptr_hole], b != 0 ? g.view.peg_pic : g.view.empty_pic);
}

// True when the player answers y or Y.
bool confirmed(Tarnok& g) {
    blank_header(g);
    show_prompt(g, PromptWait::no, 1, "Only if you're positive that you have the START & END boards you want!");
    show_prompt(g, PromptWait::no, 2, "ARE YOU SURE? <y/n>");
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
        g.view.pic_color = colour::pic_plain;
        switch (key) {
            case pc::key::space:
            case pc::key::enter: flip(g, g.board.end_board); break;
            case 'C':
            case 'c':
                g.board.end_board.fill(0);
                endgame_header(g);
                break;
            case 'B':
            case 'b': return Outcome::to_start;
            case 'P':
            case 'p':
                if (confirmed(g)) return Outcome::play;
                endgame_header(g);
                break;
            case pc::key::escape: return Outcome::escape;
            default: break;  // two-code keys (0) and the rest
        }
    }
}

Outcome start_screen(Tarnok& g) {
    start_header(g);
    for (;;) {
        int key = 0;
        while (key == 0) key = step_pointer(g);
        g.view.pic_color = colour::pic_plain;
        switch (key) {
            case pc::key::space:
            case pc::key::enter: flip(g, g.board.cur_board); break;
            case 'C':
            case 'c':
                g.board.cur_board.fill(0);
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
            case pc::key::escape: return Outcome::escape;
            default: break;
        }
    }
}

}  // namespace

void edit_boards(Tarnok& g) {
    Board& b = g.board;
    const SavedBoards saved = save_boards(b);
    set_board_screen(g);
    draw_board(g);
    // "Edit Mode" stands below the board's name.
    const Look& lk = look(g);
    g.view.text_color = lk.board_name;
    put_text(g, "Edit Mode", lk.board_name_at.row + 1, lk.board_name_at.col);
    show_prompt(g, PromptWait::no, 24, "ESC to exit without changes");
    g.view.set_pointer(cell_of(centre_hole));
    g.view.ptr_hole = centre_hole - 1;
    g.view.selected.reset();

    switch (start_screen(g)) {
        case Outcome::play: b.move_count = 0; break;
        case Outcome::escape:
        case Outcome::to_start: restore_boards(b, saved); break;
    }
}

}  // namespace peg
