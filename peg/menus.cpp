// SPDX-License-Identifier: MIT
// tarnok's main menu: its screen, its keys, and how it hands back to play; and
// the title screen's key.
#include "peg/menus.h"

#include "pc/machine.h"
#include "peg/keys.h"
#include "peg/board_drawing.h"
#include "peg/savefile.h"
#include "peg/screen.h"
#include "peg/title.h"

namespace peg {

namespace {

constexpr std::uint8_t menu_letter = 0x17, menu_label = 0x1F, menu_notice = 0x1E, menu_name = 0x1C,
                       menu_background = 1;

// What the menu does with a key: stay for the next one, or leave.
enum class Outcome { stay, leave };

// A line of the menu: its letter, the rest of its label, and what picking it does. The menu
// matches a two-code key's scan code as it matches letters, as it always did (PgUp opens the
// instructions): each line names the two-code keys that pick it too.
struct MenuItem {
    int row;
    char letter;
    std::string_view rest;
    std::string_view two_code_keys;
    Outcome (*act)(Tarnok& g);
};
constexpr std::array<MenuItem, 8> menu_items = {{
    {6, 'E', "dit your own board", "Ctrl+F8",
     [](Tarnok& g) {
         g.view.editing = true;
         edit_boards(g);
         g.view.editing = false;
         return Outcome::leave;
     }},
    {7, 'U', "se built in boards", "Shift+F2, Ctrl+End",
     [](Tarnok& g) {
         builtin_boards_menu(g);
         return Outcome::leave;
     }},
    {8, 'V', "iew end game patterns", "Shift+F3, Ctrl+PgDn",
     [](Tarnok& g) {
         endgame_patterns_menu(g);
         return Outcome::leave;
     }},
    {9, 'L', "oad a saved game", "Alt+F5", [](Tarnok& g) { return load_game(g) ? Outcome::leave : Outcome::stay; }},
    {10, 'S', "ave a game in progress", "Del, Ctrl+Left",
     [](Tarnok& g) { return save_game(g) ? Outcome::leave : Outcome::stay; }},
    {11, 'R', "esume game", "Ins", [](Tarnok&) { return Outcome::leave; }},
    {12, 'I', "nstructions", "PgUp, Alt+F2",
     [](Tarnok& g) {
         show_instructions(g);
         return Outcome::leave;
     }},
    {13, 'Q', "uit game", "PgDn, Alt+F10",
     [](Tarnok& g) -> Outcome {
         end_program(g);
     }},
}};

constexpr bool items_stand_apart() {
    for (std::size_t i = 0; i < menu_items.size(); ++i) {
        if (!names_its_two_code_keys(menu_items[i].letter, menu_items[i].two_code_keys)) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (menu_items[j].letter == menu_items[i].letter) return false;
    }
    return true;
}
static_assert(items_stand_apart(),
              "each line of the main menu needs a letter of its own, and must name every two-code key whose "
              "scan code is its letter (pc::letter_scans), as that key picks it too: \"PgUp, Alt+F2\" for "
              "Instructions");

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

Outcome act(Tarnok& g, int key) {
    for (const MenuItem& item : menu_items)
        if (upper(key) == item.letter) return item.act(g);
    return Outcome::stay;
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

namespace {

// The title's keys, read from the lines that offer them; like the menu's, they match a
// two-code key's scan code as a letter, and each names the keys that do.
struct TitleKey {
    char letter;
    std::string_view two_code_keys;
    bool (*act)(Tarnok& g);
};
constexpr std::array<TitleKey, 2> title_keys = {{
    {title_key_offered(title_instructions_line), "PgUp, Alt+F2",
     [](Tarnok& g) {
         show_instructions(g);
         return false;
     }},
    {title_key_offered(title_menu_line), "Right, Alt+F6", main_menu},
}};
static_assert(names_its_two_code_keys(title_keys[0].letter, title_keys[0].two_code_keys) &&
                  names_its_two_code_keys(title_keys[1].letter, title_keys[1].two_code_keys),
              "each title key must name every two-code key whose scan code is its letter");

}  // namespace

bool title_key(Tarnok& g) {
    const int key = wait_key(g);
    for (const TitleKey& k : title_keys)
        if (upper(key) == k.letter) return k.act(g);
    return false;
}

}  // namespace peg
