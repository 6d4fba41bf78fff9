// SPDX-License-Identifier: MIT
// The main menu's two submenus: the built-in starting boards and the endgame
// patterns, each shown on the game's own board screen.
#include "peg/menus.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "peg/board_drawing.h"
#include "peg/builtins.h"
#include "peg/keys.h"
#include "peg/play.h"
#include "peg/screen.h"

namespace peg {

namespace {

// A menu line: its label's first letter is the key, written with a space after
// it in the key's colour, and the rest of the label is written over the space.
struct MenuLine {
    int row;
    std::string_view label;
    bool for_board = false;  // in the colour of "For This Board:"
};

// The commands of the two menus, each its key and its label.
constexpr std::string_view exit_label = "Exit(no change)";
constexpr std::string_view display_label = "Display endgame";
constexpr std::string_view play_label = "Play this one";
constexpr int exit_key = exit_label[0], display_key = display_label[0], play_key = play_label[0];

constexpr int first_entry_row = 6;
// The last row a menu line may take: row 24 is the title's.
constexpr int last_line_row = 23;

// The boards' menu: the boards, its exit, then the commands for the board picked.
constexpr int boards_exit_row = first_entry_row + static_cast<int>(builtin_boards.size());
constexpr int for_this_board_row = boards_exit_row + 2;
constexpr int boards_display_row = for_this_board_row + 2;
constexpr int boards_play_row = boards_display_row + 1;
// The patterns' menu: the patterns, its exit and its play.
constexpr int patterns_exit_row = first_entry_row + static_cast<int>(endgame_patterns.size());
constexpr int patterns_play_row = patterns_exit_row + 1;

// A key is the capital letter that begins its label, and picks one entry and no command.
template <typename Entry, std::size_t count>
constexpr bool keys_stand_apart(const std::array<Entry, count>& entries, std::string_view label_of(const Entry&),
                                std::initializer_list<int> commands) {
    for (std::size_t i = 0; i < count; ++i) {
        const int key = entries[i].key;
        if (key < 'A' || key > 'Z' || label_of(entries[i]).empty() || label_of(entries[i])[0] != key) return false;
        for (int command : commands)
            if (key == command) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (entries[j].key == key) return false;
    }
    return true;
}
constexpr std::string_view board_label(const BuiltinBoard& b) { return b.menu_label; }
constexpr std::string_view pattern_label(const EndgamePattern& p) { return p.title; }
static_assert(keys_stand_apart(builtin_boards, board_label, {exit_key, display_key, play_key}),
              "each built-in board's key must be the capital letter its menu label begins with, "
              "and neither another board's key nor one of the menu's commands");
static_assert(keys_stand_apart(endgame_patterns, pattern_label, {exit_key, play_key}),
              "each endgame pattern's key must be the capital letter its title begins with, "
              "and neither another pattern's key nor one of the menu's commands");
// The patterns' menu matches a two-code key's scan code as it matches letters (the boards'
// menu drops two-code keys): each of its rows names the two-code keys that pick it too.
constexpr std::string_view exit_two_code_keys = "Ctrl+F8";
constexpr std::string_view play_two_code_keys = "Down, Alt+F9";
constexpr bool patterns_name_their_two_code_keys() {
    for (const EndgamePattern& p : endgame_patterns)
        if (!names_its_two_code_keys(p.key, p.two_code_keys)) return false;
    return names_its_two_code_keys(exit_key, exit_two_code_keys) &&
           names_its_two_code_keys(play_key, play_two_code_keys);
}
static_assert(patterns_name_their_two_code_keys(),
              "a row of the endgame patterns' menu must name every two-code key whose scan code is its "
              "letter (pc::letter_scans), as that key picks it too: \"End, Alt+F8\" for One way");
// A label no longer than this stays clear of the board's face in both display kinds.
constexpr std::size_t widest_label = 15;
template <typename Entry, std::size_t count>
constexpr bool labels_fit(const std::array<Entry, count>& entries, std::string_view label_of(const Entry&)) {
    for (const Entry& e : entries)
        if (label_of(e).size() > widest_label) return false;
    return true;
}
static_assert(labels_fit(builtin_boards, board_label) && labels_fit(endgame_patterns, pattern_label),
              "a menu label must stand left of the board");
static_assert(boards_play_row <= last_line_row, "the built-in boards' menu must fit above the title row");
static_assert(patterns_play_row <= last_line_row, "the endgame patterns' menu must fit above the title row");

std::vector<MenuLine> boards_lines() {
    std::vector<MenuLine> lines;
    int row = first_entry_row;
    for (const BuiltinBoard& b : builtin_boards) lines.push_back({row++, b.menu_label});
    lines.push_back({boards_exit_row, exit_label});
    lines.push_back({boards_display_row, display_label, true});
    lines.push_back({boards_play_row, play_label, true});
    return lines;
}

std::vector<MenuLine> patterns_lines() {
    std::vector<MenuLine> lines;
    int row = first_entry_row;
    for (const EndgamePattern& p : endgame_patterns) lines.push_back({row++, p.title});
    lines.push_back({patterns_exit_row, exit_label});
    lines.push_back({patterns_play_row, play_label});
    return lines;
}

// The count of patterns as the introduction says it.
constexpr std::array<std::string_view, 10> count_words = {"no",  "one", "two",   "three", "four",
                                                          "five", "six", "seven", "eight", "nine"};
static_assert(endgame_patterns.size() < count_words.size(), "the patterns' introduction needs a word for their count");

std::array<std::string, 3> patterns_intro() {
    return {"All the pattern games begin with the Standard Tarnok board. The object is to end",
            "the game with a particular pattern. You may select from the " +
                std::string(count_words[endgame_patterns.size()]) + " patterns,",
            "supplied below, or you may design your own endgame pattern with the editor."};
}

void write_lines(Tarnok& g, const std::vector<MenuLine>& lines) {
    const Look& lk = look(g);
    for (const MenuLine& line : lines) {
        const char key_and_space[] = {line.label[0], ' '};
        g.view.text_color = line.for_board ? lk.menu_board_key : lk.menu_key;
        put_text(g, std::string_view(key_and_space, 2), line.row, 0);
        g.view.text_color = lk.menu_label;
        put_text(g, line.label.substr(1), line.row, 1);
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

    write_lines(g, boards_lines());
    g.view.text_color = look(g).menu_board_key;
    put_text(g, "For This Board:", for_this_board_row, 0);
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
        } else if (upper(key) == display_key) {
            b.end_board.fill(0);
            if (chosen_board != nullptr) {
                b.end_board[chosen_board->end_hole - 1] = 1;
                if (!chosen_board->variation_lines[0].empty()) desc_lines = chosen_board->variation_lines;
            }
            show_endgame = true;
        } else if (upper(key) == play_key) {
            if (chosen_board == nullptr) {
                flash_message(g, 0, 24, "No board selected!");
                continue;
            }
            b.end_board.fill(0);
            b.end_board[chosen_board->end_hole - 1] = 1;
            b.move_count = 0;
            return;
        } else if (upper(key) == exit_key) {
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

    write_lines(g, patterns_lines());
    g.view.text_color = look(g).prompt;
    blank_box(g, look(g).prompt_fill, 0, 0, 2, 79);
    const std::array<std::string, 3> intro = patterns_intro();
    for (int i = 0; i < 3; ++i) put_text(g, intro[i], i, 0);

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
        } else if (upper(key) == play_key) {
            if (any_peg(b.end_board)) {
                b.cur_board = standard_start();
                b.move_count = 0;
                return;
            }
            flash_message(g, 0, 24, "No endgame selected!");
        } else if (upper(key) == exit_key) {
            restore_boards(b, saved);
            return;
        }
    }
}

}  // namespace peg
