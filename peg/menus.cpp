// SPDX-License-Identifier: MIT
// tarnok's main menu: its screen, its keys, and how it hands back to play; and
// the title screen's key.
#include "peg/menus.h"

#include "pc/machine.h"
#include "peg/board_drawing.h"
#include "peg/savefile.h"
#include "peg/screen.h"
#include "peg/title.h"

namespace peg {

namespace {

constexpr std::uint8_t menu_letter = 0x17, menu_label = 0x1F, menu_notice = 0x1E, menu_name = 0x1C,
                       menu_background = 1;

struct MenuItem {
    int row;
    char letter;
    std::string_view rest;
};
constexpr std::array<MenuItem, 8> menu_items = {{
    {6, 'E', "dit your own board"},
    {7, 'U', "se built in boards"},
    {8, 'V', "iew end game patterns"},
    {9, 'L', "oad a saved game"},
    {10, 'S', "ave a game in progress"},
    {11, 'R', "esume game"},
    {12, 'I', "nstructions"},
    {13, 'Q', "uit game"},
}};

void draw_menu(Tarnok& g) {
    pc::Graphics& gfx = g.machine.graphics;
    gfx.set_background_colour(menu_background);
    gfx.clear_screen();
    std::uint8_t& text_color = g.view.text_color;
    text_color = menu_letter;
    // A one-character text lands one column right: the letters stand in column 32.
    for (const MenuItem& item : menu_items) put_text(g, std::string_view(&item.letter, 1), item.row, 31);
    text_color = menu_label;
    for (const MenuItem& item : menu_items) put_text(g, item.rest, item.row, 33);
    text_color = menu_notice;
    for (std::size_t i = 0; i < support_notice.size(); ++i) put_text(g, support_notice[i], 18 + static_cast<int>(i), 0);
    for (std::size_t i = 0; i < address_notice.size(); ++i) put_text(g, address_notice[i], 22 + static_cast<int>(i), 8);
    text_color = menu_name;
    put_text(g, "Tarnok", 1, 37);
    text_color = menu_letter;
    put_text(g, "Please select one of the following", 3, 25);
    hide_cursor(g);
}

// What the menu does with a key: stay for the next one, or leave.
enum class Outcome { stay, leave };

Outcome act(Tarnok& g, int key) {
    // A two-code key arrives as its scan code and is matched like a letter.
    switch (upper(key)) {
        case 'E':
            g.view.editing = 1;
            edit_boards(g);
            g.view.editing = 0;
            return Outcome::leave;
        case 'U': builtin_boards_menu(g); return Outcome::leave;
        case 'V': endgame_patterns_menu(g); return Outcome::leave;
        case 'L': return load_game(g) ? Outcome::leave : Outcome::stay;
        case 'S': return save_game(g) ? Outcome::leave : Outcome::stay;
        case 'R': return Outcome::leave;
        case 'I': show_instructions(g); return Outcome::leave;
        case 'Q': end_program(g);
        default: return Outcome::stay;
    }
}

}  // namespace

bool main_menu(Tarnok& g) {
    set_text_screen(g);
    draw_menu(g);
    while (act(g, wait_key(g)) == Outcome::stay) {
    }

    // With no peg the screen the action left stays on view, and what follows
    // (the loss message) is written in its look.
    if (!any_peg(g.board.cur_board)) return false;
    set_board_screen(g);
    draw_board(g);
    draw_pegs(g);
    g.view.set_pointer(cell_of(centre_hole));
    return true;
}

bool title_key(Tarnok& g) {
    switch (wait_key(g)) {
        case 'I':
        case 'i': show_instructions(g); return false;
        case 'M':
        case 'm': return main_menu(g);
        default: return false;
    }
}

}  // namespace peg
