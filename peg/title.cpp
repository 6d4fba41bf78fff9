// SPDX-License-Identifier: MIT
// tarnok's title screen with its block-letter banner, and the three pages of
// instructions.
#include "peg/title.h"

#include "pc/machine.h"
#include "peg/screen.h"

namespace peg {

namespace {

// Paragraph lines: each is shorter than a screen row and ends with a line break,
// so the text output goes on at the start of the next row.
constexpr std::array<std::string_view, 4> object_lines = {
        "    With most of the boards supplied, the object of the game is to jump pegs\n",
        "off the board until only one is left, and that last peg must stand in a\n",
        "particular hole. Leaving one peg in any other hole is not counted as a victory\n",
        "by the program, although I won't tell anyone if you count it as one anyway.\n",
};

// These seven lines fill rows 7 to 13 below the heading on row 6, which is as far as the page
// table allows. Another line would take the blank row above the PLAY heading on row 15.
constexpr std::array<std::string_view, 7> variations_lines = {
        "    Several variations come with the game. Choose Use built in boards or View\n",
        "end game patterns from the menu; each of them tells you more about itself when\n",
        "you pick it. You can also make up variations of your own with the built-in\n",
        "editor. A word of warning: designing a starting board and an ending board is\n",
        "great fun, but finding a solution may take many hours and more than one sheet\n",
        "of paper, not to mention a few words you did not learn at school. The pegs do\n",
        "not mind; the neighbours might.\n",
};

// Written on rows 16 to 22; the last line break leaves the output at row 23, just above the page's
// prompt on row 24.
constexpr std::array<std::string_view, 7> play_lines = {
        "    A green pointer appears at the centre of the board; move it from hole to\n",
        "hole with the arrow keys. To select a peg, point at it and press SPACE or\n",
        "RETURN, and the peg lights up. Pressing SPACE or RETURN on a selected peg\n",
        "unselects it again. To jump, select the peg, move the pointer to the empty hole\n",
        "it is to land in and press SPACE or RETURN; the peg jumped over leaves the\n",
        "board. Double jumps and diagonal jumps are not permitted, illegal jumps are\n",
        "refused, and there is no time limit, so take as long as you like.\n",
};

// Takes rows 1 to 5, above the EDITOR heading on row 8. The heading and its rows are set in
// instruction_pages, so a longer text here means checking them there.
constexpr std::array<std::string_view, 5> lookback_lines = {
        "    Every move you make is listed along the right edge of the board. Only\n",
        "eleven moves fit there, so once 12 moves have been made the first one scrolls\n",
        "out of sight. Press PAGE UP to enter look-back mode: the UP and DOWN arrow keys\n",
        "then scroll backwards and forwards through all of your moves. Press ESC to end\n",
        "look-back mode and carry on playing.\n",
};

// The longest paragraph: twelve lines from row 9 to row 20, with its limit at row 23 and the
// prompt on row 24.
constexpr std::array<std::string_view, 12> editor_lines = {
        "    The editor lets you design your own starting and endgame boards, and change\n",
        "the boards supplied with the game (even to make sure of an easy win). It works\n",
        "just like play: the arrow keys move the pointer, and SPACE or RETURN puts a\n",
        "hole where there is a peg and a peg where there is a hole.\n",
        "    When the starting board is done, press E or e to go on to the endgame\n",
        "board. The endgame board is simply the position, or positions, of the peg or\n",
        "pegs that must be matched to win. For example, the standard starting board has\n",
        "a peg in every hole but the centre one, and its endgame board has a single peg,\n",
        "in the centre hole.\n",
        "    To change one of the supplied boards, select it from the menu as the board\n",
        "to play, call up the menu again with M or m, choose the editor and make your\n",
        "changes. An endgame board may be one peg, many pegs or a whole pattern of pegs.\n",
};

// Fills rows 1 to 4, its limit. The last line is exactly 80 characters and carries no line break,
// so rewording it to another length changes where the output stands afterwards.
constexpr std::array<std::string_view, 4> menu_lines = {
        "    Every screen shows short prompts. To choose a menu item, press its first\n",
        "letter, the one shown in a different colour. On the other screens the items or\n",
        "active keys are set off in parentheses.\n",
        // A whole row: the output wraps after it by itself.
        "Example: (D)isplay endgame, by pressing d, or D, you'll see the endgame pattern.",
};

// Six lines on rows 7 to 12, within the limit of row 13.
constexpr std::array<std::string_view, 6> saving_lines = {
        "    One game in progress can be saved, in the current directory, under the name\n",
        "TARNOK.SAV. The file holds the present peg positions of both the starting and\n",
        "the endgame boards, and a record of every move made. Each save overwrites the\n",
        "one before it, so to keep a saved game, copy it to another disk or directory,\n",
        "or rename it.\n",
        "    Load will load the TARNOK.SAV file from the current directory.\n",
};

// Ends on row 18, its limit; this page's prompt stands on row 20 instead of 24.
constexpr std::array<std::string_view, 3> ega_lines = {
        "    If you have an EGA or VGA and prefer the look of text mode, start the\n",
        "program as TARNOK /C, which forces text mode. Otherwise the program starts in\n",
        "640x350 graphics mode.\n",
};

}  // namespace

namespace {

// A text attribute with the background in the high four bits: 1, blue. The text look's banner
// (0x12) and hint (0x1E) have the same background, so a change here needs a matching change there,
// or the writing stands in boxes of another colour.
constexpr std::uint8_t text_title_screen = 0x10;
// Plain colour numbers for the instruction pages, not a combined attribute: bright white writing
// on blue.
constexpr int paragraph_colour = 15, page_background = 1;

}  // namespace

// The letters are seven cells wide and start nine columns apart, leaving two blank columns between
// them. They run from column 15 to column 66, so 14 columns stay free on either side of an
// 80-column screen. The table is made on the first call and lasts for the rest of the run, so the
// reference stays valid.
const std::array<BannerLetter, 6>& banner() {
    static const std::array<BannerLetter, 6> letters = {{
        {15,
         {"#######", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ",
          "   #   ", "   #   ", "   #   "}},
        {24,
         {"  ###  ", " #   # ", "#     #", "#     #", "#     #", "#######", "#     #", "#     #",
          "#     #", "#     #", "#     #"}},
        {33,
         {"###### ", "#     #", "#     #", "#     #", "#     #", "###### ", "#   #  ", "#    # ",
          "#     #", "#     #", "#     #"}},
        {42,
         {"#     #", "##    #", "##    #", "# #   #", "# #   #", "#  #  #", "#   # #", "#   # #",
          "#    ##", "#    ##", "#     #"}},
        {51,
         {" ##### ", "#     #", "#     #", "#     #", "#     #", "#     #", "#     #", "#     #",
          "#     #", "#     #", " ##### "}},
        {60,
         {"#     #", "#    # ", "#   #  ", "#  #   ", "# #    ", "##     ", "# #    ", "#  #   ",
          "#   #  ", "#    # ", "#     #"}},
    }};
    return letters;
}

// Ties each paragraph to its heading and rows. The entries hold views of the line arrays above,
// not copies, which works because those arrays last as long as the program. Rows are fixed by
// hand: a paragraph starts one row below its heading and takes one row per line, so adding a line
// can mean moving the headings after it.
const std::array<InstructionPage, 3>& instruction_pages() {
    static const std::array<InstructionPage, 3> pages = {{
        {{{{"OBJECT:", 0, 4, object_lines},
           {"VARIATIONS:", 6, 13, variations_lines},
           {"PLAY:", 15, 23, play_lines}}},
         "Press Any Key...",
         24},
        {{{{"LOOKBACK:", 0, 6, lookback_lines}, {"EDITOR:", 8, 23, editor_lines}, {}}},
         "Press Any Key...",
         24},
        {{{{"MENU SELECTIONS:", 0, 4, menu_lines},
           {"SAVING & LOADING:", 6, 13, saving_lines},
           {"EGA/VGA USERS:", 15, 18, ega_lines}}},
         "Press any key to begin...",
         20},
    }};
    return pages;
}

// Paints the background for the display kind on view, then the banner, the key hints and the
// credit line over it. The background has to come first, as it covers the whole screen.
void show_title(Tarnok& g) {
    pc::Graphics& gfx = g.machine.graphics;
    if (g.graphics()) {
        // The whole screen in screen pixels, whatever view origin is in force.
        gfx.set_view_origin(0, 0);
        gfx.set_colour(colour::gfx_screen);
        gfx.rectangle(true, 0, 0, 639, 349);
    } else {
        blank_box(g, text_title_screen, 0, 0, 24, 79);
    }
    // put_block and put_text take no colour argument, so the view's text_color is set ahead of
    // each group of writing.
    g.view.text_color = look(g).banner;
    for (const BannerLetter& letter : banner()) {
        for (int r = 0; r < static_cast<int>(letter.rows.size()); ++r) {
            const std::string_view cells = letter.rows[r];
            for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
                // Rows and columns are already counted from 1 here, as put_block expects, so
                // nothing is adjusted: the last letter's top left block goes to row 8, column 60.
                // Blank cells are skipped and keep the background.
                if (cells[c] == '#') put_block(g, banner_top_row + r, letter.first_col + c);
            }
        }
    }
    g.view.text_color = look(g).hint;
    // Starts seven columns left of the lines below, the length of "PRESS: ", so that its key
    // letter stands in column 61 directly above theirs.
    put_text(g, title_instructions_line, 1, 54);
    put_text(g, title_menu_line, 2, 61);
    put_text(g, "any key to play", 3, 61);
    put_text(g, "Standard Tarnok", 4, 61);
    show_prompt(g, PromptWait::no, 24, credit_notice);
    hide_cursor(g);
}

// Switches to text mode and does not switch back, so a caller that wants the board or the title in
// graphics again must set that mode itself.
void show_instructions(Tarnok& g) {
    pc::Graphics& gfx = g.machine.graphics;
    set_text_screen(g);
    // Set once, ahead of the first clear; the clears between pages rely on it still being in
    // force.
    gfx.set_background_colour(page_background);
    gfx.clear_screen();
    const auto& pages = instruction_pages();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const InstructionPage& page = pages[p];
        for (const Paragraph& para : page.paragraphs) {
            // An empty heading marks an unused slot, such as the third one on the second page.
            if (para.heading.empty()) continue;
            show_prompt(g, PromptWait::no, para.heading_row, para.heading);
            // Position and colour are set after the heading, which is written elsewhere on the
            // screen in the prompt colour. One position serves the whole paragraph, since each
            // line's break carries the output to the next row.
            gfx.set_text_position(para.heading_row + 1, 0);
            gfx.set_text_colour(paragraph_colour);
            for (std::string_view line : para.lines) gfx.out_text(line);
        }
        hide_cursor(g);
        // Holds the page until a key is pressed, then blanks the prompt, so the page left at the
        // end no longer shows it.
        show_prompt(g, PromptWait::for_key, page.prompt_row, page.prompt);
        if (p + 1 < pages.size()) gfx.clear_screen();
    }
}

}  // namespace peg
