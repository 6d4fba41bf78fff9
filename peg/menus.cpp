// tarnok's main menu: its screen, its keys, and how it hands back to play; and
// the title screen's key.
#include "peg/menus.h"

#include <cctype>

#include "pc/machine.h"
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
    pc::Graphics& gfx = g.machine->graphics;
    gfx.set_background_colour(menu_background);
    gfx.clear_screen();
    g.text_color = menu_letter;
    // A one-character text lands one column right: the letters stand in column 32.
    for (const MenuItem& item : menu_items) put_text(g, std::string_view(&item.letter, 1), item.row, 31);
    g.text_color = menu_label;
    for (const MenuItem& item : menu_items) put_text(g, item.rest, item.row, 33);
    g.text_color = menu_notice;
    for (std::size_t i = 0; i < support_notice.size(); ++i) put_text(g, support_notice[i], 18 + static_cast<int>(i), 0);
    for (std::size_t i = 0; i < address_notice.size(); ++i) put_text(g, address_notice[i], 22 + static_cast<int>(i), 8);
    g.text_color = menu_name;
    put_text(g, "Tarnok", 1, 37);
    g.text_color = menu_letter;
    put_text(g, "Please select one of the following", 3, 25);
    hide_cursor(g);
}

bool any_peg(const Tarnok& g) {
    for (std::uint8_t b : g.cur_board) {
        if (b != 0) return true;
    }
    return false;
}

// What the menu does with a key: stay for the next one, or leave.
enum class Outcome { stay, leave };

Outcome act(Tarnok& g, int key, char entry_kind) {
    // A two-code key arrives as its scan code and is matched like a letter.
    switch (key >= 0 && key < 256 ? std::toupper(key) : key) {
        case 'E':
            g.editing = 1;
            edit_boards(g, entry_kind);
            g.editing = 0;
            return Outcome::leave;
        case 'U': builtin_boards_menu(g, entry_kind); return Outcome::leave;
        case 'V': endgame_patterns_menu(g, entry_kind); return Outcome::leave;
        case 'L': return load_game(g) ? Outcome::leave : Outcome::stay;
        case 'S': return save_game(g) ? Outcome::leave : Outcome::stay;
        case 'R': return Outcome::leave;
        case 'I': show_instructions(g); return Outcome::leave;
        case 'Q': end_program(g);
        default: return Outcome::stay;
    }
}

}  // namespace

int main_menu(Tarnok& g) {
    g.machine->graphics.set_video_mode(3);
    const char entry_kind = g.screen_kind;
    g.screen_kind = 'c';
    draw_menu(g);
    while (act(g, wait_key(g), entry_kind) == Outcome::stay) {
    }

    g.screen_kind = entry_kind;
    if (!any_peg(g)) return 0;
    g.machine->graphics.set_video_mode(g.screen_config.mode);
    draw_board(g);
    draw_pegs(g);
    g.ptr_row = 4;
    g.ptr_col = 4;
    return 1;
}

bool title_key(Tarnok& g) {
    switch (wait_key(g)) {
        case 'I':
        case 'i': {
            const char kind = g.screen_kind;
            g.screen_kind = 'c';
            show_instructions(g);
            g.screen_kind = kind;
            return false;
        }
        case 'M':
        case 'm': return main_menu(g) != 0;
        default: return false;
    }
}

}  // namespace peg
