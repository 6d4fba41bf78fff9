// The main menu's two submenus: the built-in starting boards and the endgame
// patterns, each shown on the game's own board screen.
#include "peg/menus.h"

#include <optional>

#include "pc/machine.h"
#include "peg/builtins.h"
#include "peg/play.h"
#include "peg/screen.h"

namespace peg {

namespace {

struct MenuLine {
    int row;
    std::string_view key;   // the letter and a space
    std::string_view rest;  // written over the space
    bool for_board;         // in the colour of "For This Board:"
};

constexpr std::array<MenuLine, 7> boards_lines = {{
    {6, "S ", "tandard Tarnok", false},
    {7, "T ", "he cross", false},
    {8, "A ", "ngles", false},
    {9, "C ", "orners", false},
    {10, "E ", "xit(no change)", false},
    {14, "D ", "isplay endgame", true},
    {15, "P ", "lay this one", true},
}};

constexpr std::array<MenuLine, 5> patterns_lines = {{
    {6, "O ", "ne way", false},
    {7, "C ", "ardinal points", false},
    {8, "L ", "etter E", false},
    {9, "E ", "xit(no change)", false},
    {10, "P ", "lay this one", false},
}};

constexpr std::array<std::string_view, 3> patterns_intro = {
    "All the pattern games begin with the Standard Tarnok board. The object is to end",
    "the game with a particular pattern. You may select from the three patterns,",
    "supplied below, or you may design your own endgame pattern with the editor.",
};

void write_lines(Tarnok& g, std::span<const MenuLine> lines) {
    const Look& lk = look(g);
    for (const MenuLine& line : lines) {
        g.view.text_color = line.for_board ? lk.menu_board_key : lk.menu_key;
        put_text(g, line.key, line.row, 0);
        g.view.text_color = lk.menu_label;
        put_text(g, line.rest, line.row, 1);
    }
}

// The submenu's screen: the board with cur_board's pegs.
void open_board_screen(Tarnok& g) {
    set_board_screen(g);
    draw_board(g);
    draw_pegs(g);
}

}  // namespace

void builtin_boards_menu(Tarnok& g) {
    const BuiltinBoard* chosen_board = nullptr;
    std::array<std::string_view, 3> desc_lines{};
    std::string_view board_title;

    Board& b = g.board;
    const SavedBoards saved = save_boards(b);
    b.cur_board.fill(0);
    b.end_board.fill(0);
    open_board_screen(g);

    write_lines(g, boards_lines);
    g.view.text_color = look(g).menu_board_key;
    put_text(g, "For This Board:", 12, 0);
    g.view.text_color = look(g).prompt;

    for (;;) {
        // Two-code keys do nothing here: their scan code is read and dropped.
        int key = read_code(g);
        while (key == 0) {
            read_code(g);
            key = read_code(g);
        }
        blank_box(g, blank_fill(g), 0, 0, 2, 79);
        blank_box(g, blank_fill(g), 24, 0, 24, 79);

        bool show_endgame = false;
        if (const BuiltinBoard* found = find_builtin_board(key); found != nullptr) {
            b.cur_board = found->start;
            chosen_board = found;
            desc_lines = found->desc_lines;
            board_title = found->title;
        } else if (upper(key) == 'D') {
            b.end_board.fill(0);
            if (chosen_board != nullptr) {
                b.end_board[chosen_board->end_hole - 1] = 1;
                if (!chosen_board->variation_lines[0].empty()) desc_lines = chosen_board->variation_lines;
            }
            show_endgame = true;
        } else if (upper(key) == 'P') {
            if (chosen_board == nullptr) {
                flash_message(g, 0, 24, "No board selected!");
                continue;
            }
            b.end_board.fill(0);
            b.end_board[chosen_board->end_hole - 1] = 1;
            b.move_count = 0;
            return;
        } else if (upper(key) == 'E') {
            restore_boards(b, saved);
            return;
        }

        const int first_row = desc_lines[2].empty() ? 1 : 0;
        for (int i = 0; i < 3; ++i) put_text(g, desc_lines[i], first_row + i, 0);
        draw_board_array(g, show_endgame ? b.end_board : b.cur_board);
        show_prompt(g, PromptWait::no, 24, board_title);
    }
}

void endgame_patterns_menu(Tarnok& g) {
    std::optional<std::string_view> board_title;

    Board& b = g.board;
    const SavedBoards saved = save_boards(b);
    b.end_board.fill(0);
    b.cur_board = standard_start();
    open_board_screen(g);

    write_lines(g, patterns_lines);
    g.view.text_color = look(g).prompt;
    blank_box(g, look(g).prompt_fill, 0, 0, 2, 79);
    for (int i = 0; i < 3; ++i) put_text(g, patterns_intro[i], i, 0);

    for (;;) {
        // A two-code key's scan code is matched like a letter: End picks One way.
        const int key = wait_key(g);
        if (const EndgamePattern* p = find_endgame_pattern(key)) {
            b.cur_board = p->pegs;
            board_title = p->title;
            draw_pegs(g);
            b.end_board = b.cur_board;
            blank_box(g, blank_fill(g), 24, 0, 24, 79);
            show_prompt(g, PromptWait::no, 24, *board_title);
        } else if (upper(key) == 'P') {
            if (any_peg(b.end_board)) {
                b.cur_board = standard_start();
                b.move_count = 0;
                return;
            }
            flash_message(g, 0, 24, "No endgame selected!");
        } else if (upper(key) == 'E') {
            restore_boards(b, saved);
            return;
        }
    }
}

}  // namespace peg
