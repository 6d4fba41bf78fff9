// The main menu's two submenus: the built-in starting boards and the endgame
// patterns, each shown on the game's own board screen.
#include "peg/menus.h"

#include <cctype>
#include <optional>

#include "pc/machine.h"
#include "peg/builtins.h"
#include "peg/play.h"
#include "peg/screen.h"

namespace peg {

namespace {

constexpr std::uint8_t gfx_key = 6, text_key = 0x17, gfx_board_key = 5, text_board_key = 0x14;
constexpr std::uint8_t gfx_label = 14, text_label = 0x1F;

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

std::uint8_t pick(const Tarnok& g, std::uint8_t gfx, std::uint8_t text) { return g.graphics() ? gfx : text; }

void write_lines(Tarnok& g, std::span<const MenuLine> lines) {
    for (const MenuLine& line : lines) {
        g.text_color = line.for_board ? pick(g, gfx_board_key, text_board_key) : pick(g, gfx_key, text_key);
        put_text(g, line.key, line.row, 0);
        g.text_color = pick(g, gfx_label, text_label);
        put_text(g, line.rest, line.row, 1);
    }
}

// The submenu's screen: the board of the given kind with cur_board's pegs.
void open_board_screen(Tarnok& g, char kind) {
    g.screen_kind = kind;
    g.machine->graphics.set_video_mode(g.screen_config.mode);
    draw_board(g);
    draw_pegs(g);
}

// The fill of a blanked row: the screen's blue in graphics, text_color in text.
std::uint8_t blank_fill(const Tarnok& g) { return g.graphics() ? colour::gfx_screen : g.text_color; }

int upper(int key) { return key >= 0 && key < 256 ? std::toupper(key) : key; }

bool any_peg(const BoardBytes& board) {
    for (std::uint8_t b : board) {
        if (b != 0) return true;
    }
    return false;
}

}  // namespace

void builtin_boards_menu(Tarnok& g, char kind) {
    const BuiltinBoard* chosen_board = nullptr;
    std::array<std::string_view, 3> desc_lines{};
    std::string_view board_title;

    const BoardBytes saved_cur = g.cur_board;
    const BoardBytes saved_end = g.end_board;
    g.cur_board.fill(0);
    g.end_board.fill(0);
    open_board_screen(g, kind);

    write_lines(g, boards_lines);
    g.text_color = pick(g, gfx_board_key, text_board_key);
    put_text(g, "For This Board:", 12, 0);
    g.text_color = pick(g, colour::gfx_prompt, colour::text_prompt);

    for (;;) {
        // Two-code keys do nothing here: their scan code is read and dropped.
        int key = read_code(g);
        while (key == 0) {
            read_code(g);
            key = read_code(g);
        }
        scroll_box(g, 0, blank_fill(g), 0, 0, 2, 79, 1);
        scroll_box(g, 0, blank_fill(g), 24, 0, 24, 79, 1);

        bool show_endgame = false;
        if (const BuiltinBoard* b = find_builtin_board(key); b != nullptr) {
            g.cur_board = b->start;
            chosen_board = b;
            desc_lines = b->desc_lines;
            board_title = b->title;
        } else if (upper(key) == 'D') {
            g.end_board.fill(0);
            if (chosen_board != nullptr) {
                g.end_board[chosen_board->end_hole - 1] = 1;
                if (!chosen_board->variation_lines[0].empty()) desc_lines = chosen_board->variation_lines;
            }
            show_endgame = true;
        } else if (upper(key) == 'P') {
            if (chosen_board == nullptr) {
                flash_message(g, 0, 24, "No board selected!");
                continue;
            }
            g.end_board.fill(0);
            g.end_board[chosen_board->end_hole - 1] = 1;
            g.move_count = 0;
            return;
        } else if (upper(key) == 'E') {
            g.cur_board = saved_cur;
            g.end_board = saved_end;
            return;
        }

        const int first_row = desc_lines[2].empty() ? 1 : 0;
        for (int i = 0; i < 3; ++i) put_text(g, desc_lines[i], first_row + i, 0);
        if (show_endgame) {
            for (int i = 0; i < hole_count; ++i) {
                put_at_hole(g, g.pic_pos[i], g.end_board[i] != 0 ? g.peg_pic : g.empty_pic);
            }
        } else {
            draw_pegs(g);
        }
        show_prompt(g, 0, 24, board_title);
    }
}

void endgame_patterns_menu(Tarnok& g, char kind) {
    std::optional<std::string_view> board_title;

    const BoardBytes saved_cur = g.cur_board;
    const BoardBytes saved_end = g.end_board;
    g.end_board.fill(0);
    g.cur_board = standard_start();
    open_board_screen(g, kind);

    write_lines(g, patterns_lines);
    g.text_color = pick(g, colour::gfx_prompt, colour::text_prompt);
    scroll_box(g, 0, pick(g, colour::gfx_screen, colour::text_prompt), 0, 0, 2, 79, 1);
    for (int i = 0; i < 3; ++i) put_text(g, patterns_intro[i], i, 0);

    for (;;) {
        // A two-code key's scan code is matched like a letter: End picks One way.
        const int key = wait_key(g);
        if (const EndgamePattern* p = find_endgame_pattern(key)) {
            g.cur_board = p->pegs;
            board_title = p->title;
            draw_pegs(g);
            g.end_board = g.cur_board;
            scroll_box(g, 0, blank_fill(g), 24, 0, 24, 79, 1);
            show_prompt(g, 0, 24, *board_title);
        } else if (upper(key) == 'P') {
            if (any_peg(g.end_board)) {
                g.cur_board = standard_start();
                g.move_count = 0;
                return;
            }
            flash_message(g, 0, 24, "No endgame selected!");
        } else if (upper(key) == 'E') {
            g.cur_board = saved_cur;
            g.end_board = saved_end;
            return;
        }
    }
}

}  // namespace peg
