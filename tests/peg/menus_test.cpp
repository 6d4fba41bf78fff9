// SPDX-License-Identifier: MIT
// The main menu, the board editor, the two submenus, the title and the
// instruction pages: their screens, their keys and what they leave behind.
#include "peg/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "pc/keyboard.h"
#include "peg/builtins.h"
#include "peg/play.h"
#include "peg/title.h"
#include "tarnok_runs.h"
#include "tests/support/case_folder.h"
#include "tests/support/counted_texts.h"
#include "tests/support/kept_screens.h"
#include "tests/support/own_folder.h"

namespace peg {
namespace {

namespace fs = std::filesystem;
using testing::KeyWriter;
using testing::read_text_dump;
using testing::Session;
using testing::set_board;
using testing::TextDump;

// Each case runs in a folder of its own: dumps and the save file have fixed names.
class Menus : public ::testing::Test {
protected:
    // A member, so the folder lasts for the whole test body. Googletest builds a new fixture for
    // each TEST_F, but the loops inside one test share its folder, which is why they remove a dump
    // before the next pass writes the same name.
    support::OwnFolder folder_{support::case_folder("menus")};
};

// Start-up as far as the title screen, then body on the state; the end of the
// program (a quit, or the script running out) is caught and its status given.
int drive(Session& s, const std::vector<std::string>& args, const std::function<void(Tarnok&)>& body) {
    // The code under test ends the program by throwing pc::ProgramEnd, which may leave body at any
    // key it waits for. What body wrote to the caller's variables before that still stands, so
    // callers check the state and mostly drop this status.
    try {
        // The display must be chosen before body runs, since that sets up the state the body's
        // screens depend on. -2 marks a start-up that was refused, in which case body has not run
        // at all.
        if (!choose_display(s.g, args)) return -2;
        body(s.g);
    } catch (const pc::ProgramEnd& end) {
        return end.status;
    }
    // Reached when body returned by itself, as a menu does when it is left normally.
    return -1;
}

// The 37 holes of a text board as '!' (peg) and '.' (empty), hole 1 first.
std::string text_holes(const TextDump& d) {
    std::string holes;
    // Hole numbers count from 1, and cell_of_hole gives a row and column that count from 1 too.
    // Screen cells count from 0. The centre, hole 19, is cell (4, 4), so its character is read at
    // row 2 * 4 + 3 = 11, column 7 * 4 + 13 = 41.
    for (int h = 1; h <= hole_count; ++h) {
        const auto [r, c] = testing::cell_of_hole(h);
        const char32_t ch = d.at(2 * r + 3, 7 * c + 13);
        // A character that is neither a peg nor an empty hole becomes '?'. holes_of does not
        // produce that, so a hole overwritten by something else makes the comparison fail at its
        // place in the string.
        holes += ch == U'!' ? '!' : ch == U'.' ? '.' : '?';
    }
    return holes;
}

// Uses the same two characters and the same hole order as text_holes, so a board in memory and a
// board on the screen compare as plain strings and a failure prints both. Any value but 0 counts
// as a peg here.
std::string holes_of(const BoardBytes& b) {
    std::string s;
    for (std::uint8_t v : b) s += v != 0 ? '!' : '.';
    return s;
}

// Reads as many columns as the expected text has, from where the program would centre it: "Tarnok"
// has 6 characters, so it is read from column (80 - 6) / 2 = 37. An odd remainder rounds down, to
// the left. What stands on either side of those columns is not looked at; use row_text for that.
std::string centred(const TextDump& d, int row, std::string_view text) {
    const int len = static_cast<int>(text.size());
    return d.text(row, (80 - len) / 2, len);
}

// The full 80 columns, so a comparison with padded text also finds remains of an earlier, longer
// line.
std::string row_text(const TextDump& d, int row) { return d.text(row, 0, 80); }

// The heading is 34 characters from column 25, which is not its centred place (that would be 23),
// so centred() cannot be used for it.
bool shows_menu(const TextDump& d) { return d.text(3, 25, 34) == "Please select one of the following"; }

std::string padded(std::string_view text, std::size_t width = 80) {
    std::string s(text);
    // Resizing fills a short text with blanks but also cuts one longer than width, so a text that
    // is too long has to be caught elsewhere, as the tests of the texts' lengths do.
    s.resize(width, ' ');
    return s;
}

// --- The boards and patterns, against their pictures -----------------------

// Seven rows of the 7 x 7 playing area: '#' a peg, 'o' an empty hole, '-' no hole.
BoardBytes from_picture(const std::array<const char*, 7>& rows) {
    // Starts with every hole empty. The picture is read row by row from the left, the order in
    // which holes are numbered, so index 0 is hole 1.
    BoardBytes b{};
    int hole = 0;
    for (const char* row : rows) {
        for (const char* p = row; *p; ++p) {
            // A corner without a hole takes no index. Twelve of the 49 cells are such corners,
            // which leaves the 37 holes; a picture must keep to that shape, because the index is
            // checked only after the loop.
            if (*p == '-') continue;
            b[hole++] = *p == '#' ? 1 : 0;
        }
    }
    EXPECT_EQ(hole, hole_count);
    return b;
}

// The pictures are typed here apart from the program's tables, so a slip in a table shows up as a
// difference. The peg count and the end hole are checked on their own as well.
TEST(Builtins, BoardsMatchTheirPicturesCountsAndEndgames) {
    struct Case {
        char key;
        std::array<const char*, 7> picture;
        int pegs, end_hole;
        const char* title;
    };
    // The pictures can be checked by counting: the Cross has 1 + 1 + 5 + 1 + 1 = 9 pegs. In Angles
    // the one empty hole opens the fifth row, after 3 + 5 + 7 + 7 = 22 holes, so it is hole 23.
    const Case cases[] = {
        {'S', {"--###--", "-#####-", "#######", "###o###", "#######", "-#####-", "--###--"}, 36, 19, "Standard Tarnok"},
        {'T', {"--ooo--", "-oo#oo-", "ooo#ooo", "o#####o", "ooo#ooo", "-oo#oo-", "--ooo--"}, 9, 19, "The Cross"},
        {'A', {"--###--", "-#####-", "#######", "#######", "o######", "-#####-", "--###--"}, 36, 15, "Angles"},
        {'C', {"--o#o--", "-#####-", "o#####o", "#######", "o#####o", "-#####-", "--o#o--"}, 29, 19, "Corners"},
    };
    for (const Case& k : cases) {
        // The tables hold capital letters; adding 32 gives the small letter in ASCII ('S' 83, 's'
        // 115). Both must find the same board.
        for (int key : {static_cast<int>(k.key), k.key + 32}) {
            const BuiltinBoard* b = find_builtin_board(key);
            ASSERT_NE(b, nullptr) << k.key;
            EXPECT_EQ(holes_of(b->start), holes_of(from_picture(k.picture))) << k.key;
            EXPECT_EQ(b->end_hole, k.end_hole) << k.key;
            EXPECT_EQ(b->title, k.title);
            int pegs = 0;
            // Adds the stored values instead of counting the holes that are not 0, so a hole
            // stored as 2 is caught here although holes_of would show it as a peg.
            for (auto v : b->start) pegs += v;
            EXPECT_EQ(pegs, k.pegs) << k.key;
        }
    }
    // E and D are commands of the boards submenu (exit, display endgame). A board found under
    // either letter would clash with them.
    EXPECT_EQ(find_builtin_board('E'), nullptr);
    EXPECT_EQ(find_builtin_board('D'), nullptr);
    // Angles starts and ends in diametrically opposite corners.
    const auto [r23, c23] = testing::cell_of_hole(23);
    // On the 7 x 7 area a half turn takes cell (r, c) to (8 - r, 8 - c). Hole 23 is at (5, 1),
    // which goes to (3, 7): the last hole of the third row, 3 + 5 + 7 = 15, where Angles ends.
    EXPECT_EQ(testing::hole_of_cell(8 - r23, 8 - c23), 15);
}

// Works like the test of the boards, but a pattern is a set of pegs to finish with, so it has no
// end hole of its own to compare.
TEST(Builtins, PatternsMatchTheirPictures) {
    struct Case {
        char key;
        std::array<const char*, 7> picture;
        int pegs;
        const char* title;
    };
    const Case cases[] = {
        {'O', {"--###--", "-#ooo#-", "#ooooo#", "#######", "#ooooo#", "-#ooo#-", "--###--"}, 21, "One way"},
        {'C', {"--#o#--", "-#ooo#-", "#ooooo#", "ooo#ooo", "#ooooo#", "-#ooo#-", "--#o#--"}, 13, "Cardinal points"},
        {'L', {"--###--", "-o#ooo-", "oo#oooo", "oo###oo", "oo#oooo", "-o#ooo-", "--###--"}, 13, "Letter E"},
    };
    for (const Case& k : cases) {
        // Looks the pattern up by its small letter while the table holds the capital, so the
        // lookup has to accept either case.
        const EndgamePattern* p = find_endgame_pattern(k.key + 32);
        ASSERT_NE(p, nullptr) << k.key;
        EXPECT_EQ(holes_of(p->pegs), holes_of(from_picture(k.picture))) << k.key;
        EXPECT_EQ(p->title, k.title);
        int pegs = 0;
        for (auto v : p->pegs) pegs += v;
        EXPECT_EQ(pegs, k.pegs) << k.key;
    }
    // P is the submenu's play command, so it must not name a pattern.
    EXPECT_EQ(find_endgame_pattern('P'), nullptr);
}

// --- Texts that must fit the screen ------------------------------------------

TEST(Texts, InstructionParagraphsFitTheirRows) {
    for (const InstructionPage& page : instruction_pages()) {
        // Starts at -1 so that the first heading may stand on row 0.
        int previous_last = -1;
        for (const Paragraph& para : page.paragraphs) {
            // An empty heading marks an unused place in the page's list; its rows mean nothing and
            // must not move previous_last.
            if (para.heading.empty()) continue;
            // Strictly greater: a heading on the last row of the paragraph before it would
            // overwrite that paragraph's end.
            EXPECT_GT(para.heading_row, previous_last) << para.heading;
            previous_last = para.last_row;
            int rows = 0;
            for (std::string_view line : para.lines) {
                // A stored line is a whole row (the output wraps by itself) or a
                // shorter one ended by a line break.
                const bool whole_row = line.size() == 80 && line.find('\n') == std::string_view::npos;
                // The line break counts in the 80, so a shorter line has at most 79 visible
                // characters, and its one break must be the last character. A full row of 80
                // followed by a break would move down twice, once by wrapping and once for the
                // break, and push the rest of the paragraph out of its rows.
                const bool broken = !line.empty() && line.size() <= 80 && line.back() == '\n' &&
                                    line.find('\n') == line.size() - 1;
                EXPECT_TRUE(whole_row || broken) << para.heading << ": [" << line << "]";
                for (char ch : line) EXPECT_TRUE(ch == '\n' || (ch >= 32 && ch < 127)) << para.heading;
                ++rows;
            }
            // Stops the test here, since the next check reads the first line.
            ASSERT_FALSE(para.lines.empty()) << para.heading;
            // The first line of a paragraph is indented by exactly four blanks: within its first
            // five characters, the first one that is not a blank must be at index 4.
            EXPECT_EQ(para.lines[0].substr(0, 5).find_first_not_of(' '), 4u) << para.heading;
            // The text starts on the row below the heading, so its last line is on heading_row +
            // rows. With a heading on row 0 and five lines, last_row must be at least 5.
            EXPECT_LE(para.heading_row + rows, para.last_row) << para.heading;
        }
        EXPECT_GT(page.prompt_row, previous_last);
    }
}

TEST(Texts, NoticesFitTheirColumns) {
    for (std::string_view line : support_notice) EXPECT_LE(line.size(), 80u) << line;
    // The address notice is written from column 8 of the menu, which leaves 80 - 8 = 72 columns.
    for (std::string_view line : address_notice) EXPECT_LE(line.size(), 72u) << line;
    EXPECT_LE(credit_notice.size(), 80u);
    for (const BuiltinBoard& b : builtin_boards) {
        for (std::string_view line : b.desc_lines) EXPECT_LE(line.size(), 80u) << line;
        for (std::string_view line : b.variation_lines) EXPECT_LE(line.size(), 80u) << line;
    }
}

TEST(Texts, BannerLettersStayInTheirBoxes) {
    // Columns count from 1 here, as the banner stores them. Each letter's box begins 9 columns
    // after the one before.
    const int first_cols[] = {15, 24, 33, 42, 51, 60};
    for (std::size_t i = 0; i < banner().size(); ++i) {
        const BannerLetter& letter = banner()[i];
        EXPECT_EQ(letter.first_col, first_cols[i]);
        // With 9 columns from box to box, a width of 8 keeps a blank column before the next
        // letter. The last letter has no neighbour and may use all 9.
        const std::size_t widest = i + 1 < banner().size() ? 8 : 9;
        int blocks = 0;
        for (std::string_view row : letter.rows) {
            EXPECT_LE(row.size(), widest) << "letter " << i;
            for (char ch : row) blocks += ch == '#';
        }
        // A letter has 11 rows, so 12 blocks or more means more than one block a row on average.
        // This catches a letter that was left empty or lost most of its rows.
        EXPECT_GT(blocks, 11) << "letter " << i;
    }
}

// --- The title screen ---------------------------------------------------------

TEST_F(Menus, TitleShowsTheBannerInBlocksAndTheKeyHints) {
    // Run once in text and once in graphics. The expected picture is built from banner() in both,
    // and only the block character and the colours differ.
    for (const char* arg : {"/C", ""}) {
        Session s("");
        s.run({arg});  // the script runs out at the title's key
        const TextDump d = s.screen();
        const bool text = *arg != 0;
        const char32_t block = text ? U'█' : U'▒';
        for (int row = 0; row < 25; ++row) {
            for (int col = 0; col < 80; ++col) {
                bool in_letter = false;
                for (const BannerLetter& letter : banner()) {
                    // Screen positions count from 0 and the banner's from 1, hence the + 1 on
                    // both. The T's first column, 15, is screen column 14.
                    const int r = row + 1 - banner_top_row, c = col + 1 - letter.first_col;
                    // Rows of a letter may be shorter than its box, so the column is checked
                    // against that row's own length, after r is known to be a valid index. Beyond
                    // its end a row counts as blank.
                    if (r >= 0 && r < 11 && c >= 0 && c < static_cast<int>(letter.rows[r].size()))
                        in_letter = in_letter || letter.rows[r][c] == '#';
                }
                // Only the banner's eleven rows, 7 to 17, are compared; the key hints and the
                // credit line stand outside them.
                if (row < 7 || row > 17) continue;
                // Compares both ways: a block where a letter has '#', and no block in any other
                // cell of these rows.
                EXPECT_EQ(d.at(row, col) == block, in_letter) << arg << " (" << row << ", " << col << ")";
                if (text) {
                    // The blanks between the blocks are checked too. Both values have the blue
                    // background, 1 in the high half; the blocks are green on it and the rest has
                    // colour 0.
                    EXPECT_EQ(d.attr(row, col), in_letter ? 0x12 : 0x10) << "(" << row << ", " << col << ")";
                }
            }
        }
        EXPECT_EQ(d.text(1, 54, 25), "PRESS: I for Instructions") << arg;
        EXPECT_EQ(d.text(2, 61, 10), "M for Menu");
        EXPECT_EQ(d.text(3, 61, 15), "any key to play");
        EXPECT_EQ(d.text(4, 61, 15), "Standard Tarnok");
        EXPECT_EQ(centred(d, 24, credit_notice), credit_notice);
        EXPECT_TRUE(s.machine.video.cursor_shape().hidden());
        if (text) {
            EXPECT_EQ(d.attr(1, 54), 0x1E);
            EXPECT_EQ(d.attr(0, 0), 0x10);
        } else {
            // Colour 3 written over the blue screen by exclusive-or shows green.
            const pc::Video& v = s.machine.video;
            EXPECT_EQ(v.pixel(0, 0), 1);
            // The top left block of the T is character cell row 7, column 14. Cells are 8 pixels
            // wide and 14 high, so it covers x 112 to 119 and y 98 to 111. Colour 3
            // exclusive-or'ed with the screen's 1 gives 2, which is counted.
            int green = 0;
            for (int y = 7 * 14; y < 8 * 14; ++y)
                for (int x = 14 * 8; x < 15 * 8; ++x) green += v.pixel(x, y) == 2;
            // The block is a shaded character with gaps, so a fair share of its 112 pixels is
            // asked for, not all of them.
            EXPECT_GT(green, 20) << "the first block of the T";
        }
    }
}

// Each case presses one key at the title and dumps the screen that is up when the next key is
// read. A single text at a known place is enough to tell the instructions, the menu and the game
// apart.
TEST_F(Menus, TitleKeysChooseInstructionsMenuOrPlay) {
    struct Case {
        const char* keys;
        const char* shows;  // a text on the screen at the next key
        int row;
    };
    const Case cases[] = {
        {"i<dump>", "OBJECT:", 0},
        {"I<dump>", "OBJECT:", 0},
        {"<pgup><dump>", "OBJECT:", 0},
        {"m<dump>", "Tarnok", 1},  // the menu
        {"M<dump>", "Tarnok", 1},
        {"<right><dump>", "Tarnok", 1},
        {"x<dump>", "(ESC) to quit (M)enu (D)isplay endgame", 24},
        {"<left><dump>", "(ESC) to quit (M)enu (D)isplay endgame", 24},
    };
    for (const Case& k : cases) {
        // The third argument names the dumps: the first <dump> in the script writes title-1.txt,
        // the next would write title-2.txt.
        Session s(k.keys, pc::AdapterKind::vga, "title");
        s.run({"/C"});
        const TextDump d = read_text_dump("title-1.txt");
        EXPECT_EQ(centred(d, k.row, k.shows), k.shows) << k.keys;
        // Removed so that a later case which does not get as far as its <dump> cannot pass on the
        // file of the case before.
        fs::remove("title-1.txt");
    }
    // The instructions from the title end in the standard game.
    Session s("i   <dump>", pc::AdapterKind::vga, "after");
    // Three blanks turn the three pages, so the dump is taken in the game that follows.
    s.run({});
    // Mode 16 is the graphics screen. The pages themselves are shown in text mode 3, so the
    // display has to be switched back when they end.
    EXPECT_EQ(read_text_dump("after-1.txt").mode, 16);
    EXPECT_EQ(holes_of(s.g.board.cur_board), holes_of(standard_start()));
    EXPECT_EQ(s.g.view.screen_kind, ScreenKind::graphics);
}

TEST_F(Menus, FromTheTitleAMenuLeftWithNoBoardGivesTheStandardGame) {
    // Six ways out of the menu that leave no peg on the board: resume with no game, read the
    // instructions, leave either submenu by E, leave the editor by Esc, and play an editor board
    // that was cleared. Each must end in the standard game and not in a game without pegs.
    for (const char* keys : {"mr<dump>", "mi   <dump>", "mue<dump>", "mve<dump>", "me<esc><dump>", "mecpy<dump>"}) {
        Session s(keys, pc::AdapterKind::vga, "empty");
        s.run({"/C"});
        const TextDump d = read_text_dump("empty-1.txt");
        EXPECT_EQ(centred(d, 24, short_prompt), short_prompt) << keys;
        EXPECT_EQ(text_holes(d), holes_of(standard_start())) << keys;
        // The endgame has to be the standard one too, a single peg in the centre, and not just the
        // starting board.
        EXPECT_EQ(holes_of(s.g.board.end_board), holes_of(board_with({19}))) << keys;
        fs::remove("empty-1.txt");
    }
}

// --- The instruction pages ----------------------------------------------------

TEST_F(Menus, InstructionPagesShowEveryParagraphOnItsRows) {
    // Each <dump> comes before the key that turns the page, so dump n shows page n.
    Session s("i<dump> <dump> <dump> ", pc::AdapterKind::vga, "page");
    s.run({});
    for (int p = 0; p < 3; ++p) {
        const InstructionPage& page = instruction_pages()[p];
        const TextDump d = read_text_dump("page-" + std::to_string(p + 1) + ".txt");
        EXPECT_EQ(d.mode, 3);
        // Marks the rows that the page's own data accounts for. Rows left unmarked must be blank
        // at the end, which finds text that landed outside its paragraph.
        std::vector<bool> used(25, false);
        for (const Paragraph& para : page.paragraphs) {
            if (para.heading.empty()) continue;
            EXPECT_EQ(centred(d, para.heading_row, para.heading), para.heading);
            EXPECT_EQ(d.attr(para.heading_row, (80 - static_cast<int>(para.heading.size())) / 2), 0x1E);
            used[para.heading_row] = true;
            int row = para.heading_row + 1;
            for (std::string_view line : para.lines) {
                // The line break ends the row but is not a character on the screen, so it is taken
                // off before the comparison. Whole rows of 80 have none.
                if (line.back() == '\n') line.remove_suffix(1);
                EXPECT_EQ(row_text(d, row), padded(line)) << para.heading << " row " << row;
                EXPECT_EQ(d.attr(row, 0), 0x1F) << para.heading << " row " << row;
                used[row++] = true;
            }
        }
        EXPECT_EQ(centred(d, page.prompt_row, page.prompt), page.prompt);
        used[page.prompt_row] = true;
        // These texts are typed out here because the loop above compares the screen with the same
        // table the program prints from, and so would not notice a change in the table's wording.
        if (p == 2) {
            // Two quoted lines of the third page stand whole, each on a row of its own.
            for (const std::string_view whole :
                 {"Example: (D)isplay endgame, by pressing d, or D, you'll see the endgame pattern.",
                  "    Load will load the TARNOK.SAV file from the current directory."}) {
                bool found = false;
                for (int row = 0; row < 25; ++row) found = found || row_text(d, row) == padded(whole);
                EXPECT_TRUE(found) << whole;
            }
        }
        for (int row = 0; row < 25; ++row) {
            if (!used[row]) {
                EXPECT_EQ(row_text(d, row), std::string(80, ' ')) << "page " << p + 1 << " row " << row;
            }
        }
    }
}

// --- The main menu --------------------------------------------------------------

TEST_F(Menus, MenuShowsItsItemsLettersAndNotice) {
    Session s("m<dump>", pc::AdapterKind::vga, "menu");
    s.run({});
    const TextDump d = read_text_dump("menu-1.txt");
    EXPECT_EQ(d.mode, 3);
    const char* items[] = {"Edit your own board", "Use built in boards", "View end game patterns",
                           "Load a saved game",   "Save a game in progress", "Resume game",
                           "Instructions",        "Quit game"};
    // The items take rows 6 to 13. The label starts in column 32, its first character in the key
    // colour 0x17 and the rest in 0x1F, so the two attributes are read from neighbouring columns.
    for (int i = 0; i < 8; ++i) {
        const std::string item = items[i];
        EXPECT_EQ(d.text(6 + i, 32, static_cast<int>(item.size())), item);
        EXPECT_EQ(d.attr(6 + i, 32), 0x17) << item;
        EXPECT_EQ(d.attr(6 + i, 33), 0x1F) << item;
        EXPECT_EQ(d.text(6 + i, 31, 1), " ");
    }
    EXPECT_EQ(d.text(1, 37, 6), "Tarnok");
    EXPECT_EQ(d.attr(1, 37), 0x1C);
    EXPECT_EQ(d.text(3, 25, 34), "Please select one of the following");
    EXPECT_EQ(d.attr(3, 25), 0x17);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(row_text(d, 18 + i), padded(support_notice[i]));
    // Written from column 8: eight blanks and 72 columns of text make up the full row of 80.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row_text(d, 22 + i), "        " + padded(address_notice[i], 72));
    EXPECT_EQ(d.attr(18, 0), 0x1E);
    EXPECT_EQ(d.attr(22, 8), 0x1E);
    // The high half of an attribute is the background, so 0x1E >> 4 gives 1, blue, whatever the
    // colour of the character is.
    EXPECT_EQ(d.attr(0, 0) >> 4, 1) << "a blue screen";
}

// A key without a character arrives as two codes, and the menu takes the second like a letter of
// the same number: PgUp has scan code 73, which is 'I' in ASCII. That makes some editing and
// function keys act as menu commands, and the table fixes which ones.
TEST_F(Menus, KeysAreLettersInEitherCaseOrTheScanCodesOfTheSame) {
    struct Case {
        const char* key;
        int row, col;  // col -1: centred
        const char* shows;
    };
    const Case cases[] = {
        {"e", 2, -1, "STARTING BOARD:"},
        {"E", 2, -1, "STARTING BOARD:"},
        {"u", 6, 0, "Standard Tarnok"},
        {"V", 6, 0, "One way"},
        {"l", 1, -1, "Tarnok"},  // no save file: the menu stays
        {"r", 24, -1, "(ESC) to quit (M)enu (D)isplay endgame"},
        {"i", 0, -1, "OBJECT:"},
        {"x", 1, -1, "Tarnok"},
        {"<pgup>", 0, -1, "OBJECT:"},                                  // 73, I
        {"<s-f2>", 6, 0, "Standard Tarnok"},                           // 85, U
        {"<s-f3>", 0, 0, "All the pattern games begin with the Standard"},  // 86, V
        {"<ins>", 24, -1, "(ESC) to quit (M)enu (D)isplay endgame"},   // 82, R; then the title path's game
        {"<home>", 1, -1, "Tarnok"},  // 71, G: nothing, the menu stays
        // A lower-case letter's scan code too, as the menu's rows name them.
        {"<scan:101>", 2, -1, "STARTING BOARD:"},  // Ctrl+F8, e
        {"<scan:117>", 6, 0, "Standard Tarnok"},  // Ctrl+End, u
        {"<scan:105>", 0, -1, "OBJECT:"},         // Alt+F2, i
    };
    // The dump after the key tells what the key led to. Where a key does nothing, the menu's own
    // title on row 1 is expected again.
    for (const Case& k : cases) {
        Session s(std::string("m") + k.key + "<dump>", pc::AdapterKind::vga, "scan");
        s.run({"/C"});
        const TextDump d = read_text_dump("scan-1.txt");
        const int len = static_cast<int>(std::string(k.shows).size());
        EXPECT_EQ(k.col < 0 ? centred(d, k.row, k.shows) : d.text(k.row, k.col, len), k.shows) << k.key;
        // A key that wrongly ended the program would write no dump, and the last case's file would
        // then be read in its place.
        fs::remove("scan-1.txt");
    }
    // Q and PgDn quit with the start-up mode back.
    for (const char* keys : {"mq", "mQ", "m<pgdn>"}) {
        Session quit(keys);
        EXPECT_EQ(quit.run({}), 0) << keys;
        // The menu changes the video mode, so quitting has to put back the mode the program was
        // started in, 3.
        EXPECT_EQ(quit.machine.video.mode(), 3) << keys;
    }
    // S and Del save: before any game, no jumps and two empty boards; then the
    // title path's standard game.
    for (const char* keys : {"ms", "mS", "m<del>"}) {
        // The save has to come from this case's key, not from the one before.
        fs::remove("tarnok.sav");
        Session save(keys);
        save.run({"/C"});
        std::ifstream in("tarnok.sav", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A save is one byte for the number of jumps, two bytes for each jump and two for each
        // hole. With no jumps that is 1 + 2 * 37 = 75 bytes, all zero because both boards are
        // still empty.
        EXPECT_EQ(bytes, std::string(75, '\0')) << keys;
        EXPECT_EQ(holes_of(save.g.board.cur_board), holes_of(standard_start())) << keys;
    }
}

// main_menu is called directly, so its result can be read: 1 when it went back to a game, 0 when
// there were no pegs and the caller has to provide one.
TEST_F(Menus, LeavingRebuildsTheGameScreenOnlyWithPegs) {
    for (const char* arg : {"", "/C"}) {
        Session s("r");
        int result = -1;
        drive(s, {arg}, [&](Tarnok& g) {
            set_board(g, {17, 18}, {19});
            // Moved away from the centre on purpose, so that finding the pointer at row 4, column
            // 4 afterwards shows that leaving the menu put it there.
            g.view.ptr_row = 6;
            result = main_menu(g);
        });
        const ScreenKind kind = *arg ? ScreenKind::text : ScreenKind::graphics;
        EXPECT_EQ(result, 1) << arg;
        EXPECT_EQ(s.g.view.screen_kind, kind);
        EXPECT_EQ(s.machine.video.mode(), *arg ? 3 : 16);
        EXPECT_EQ(s.g.view.ptr_row, 4);
        EXPECT_EQ(s.g.view.ptr_col, 4);
        if (*arg) {
            EXPECT_EQ(text_holes(s.screen()), holes_of(board_with({17, 18})));
        }

        // The same steps with no peg on the board. result still holds 1 from the first half, so a
        // 0 below can only come from this call.
        Session empty("R");
        drive(empty, {arg}, [&](Tarnok& g) {
            set_board(g, {}, {19});
            result = main_menu(g);
        });
        EXPECT_EQ(result, 0) << arg;
        EXPECT_EQ(empty.g.view.screen_kind, kind) << "the kind is put back even so";
        // Mode 3 is expected for the graphics run as well: the menu's text screen stays up,
        // although screen_kind already names the game's kind again.
        EXPECT_EQ(empty.machine.video.mode(), 3) << "nothing of the game screen is rebuilt";
        EXPECT_TRUE(shows_menu(empty.screen()));
    }
}

TEST_F(Menus, ASaveAfterAJumpLoadsBackInAFreshRun) {
    // Jump 17 to 19 in the standard game, save from the menu, quit.
    testing::write_file("save.keys", " " + KeyWriter().jump({17, 19}).keys + "ms<esc>");
    auto r = testing::run_program("PC_KEYS=save.keys", "/C");
    EXPECT_EQ(r.status, 0) << r.out;
    // The expected file: one jump, from 17 to 19, then for each hole its peg on the current board
    // followed by its peg in the endgame. That makes 1 + 2 + 74 = 77 bytes.
    std::vector<std::uint8_t> want = {1, 17, 19};
    for (int hole = 1; hole <= hole_count; ++hole) {
        // The jump empties its start, 17, and the hole jumped over, 18, and fills 19. Every other
        // hole had a peg from the start, so these two are the only zeros among the current board's
        // bytes.
        want.push_back(hole == 17 || hole == 18 ? 0 : 1);
        want.push_back(hole == 19 ? 1 : 0);
    }
    std::ifstream in("tarnok.sav", std::ios::binary);
    const std::vector<std::uint8_t> got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(got, want);

    // A fresh run loads it from the game's menu: the log and the board come back.
    testing::write_file("load.keys", " ml<dump><esc>");
    r = testing::run_program("PC_KEYS=load.keys PC_DUMP=load", "/C");
    EXPECT_EQ(r.status, 0) << r.out;
    const TextDump d = read_text_dump("load-1.txt");
    EXPECT_EQ(d.text(4, 70, 9), "From - To");
    EXPECT_EQ(d.text(15, 70, 10), "17  -  19 ");
    std::string board = holes_of(standard_start());
    // Strings count from 0, so holes 17, 18 and 19 are at 16, 17 and 18.
    board[16] = board[17] = '.';
    board[18] = '!';
    EXPECT_EQ(text_holes(d), board);
    EXPECT_EQ(d.text(6, 58, 2), "19") << "the pointer on the last jump's target";
}

TEST_F(Menus, ABadSaveKeepsTheMenuAndTheGame) {
    // 74 bytes is one less than the smallest save, 75. The other file has just the length its
    // count asks for, 1 + 2 * 99 + 74 = 273, so its length gives no reason to refuse it and the
    // count itself must.
    const struct {
        const char* what;
        std::string bytes;
    } files[] = {{"short", std::string(74, '\0')}, {"count 99", std::string(1, 99) + std::string(272, '\0')}};
    for (const auto& f : files) {
        testing::write_file("tarnok.sav", f.bytes);
        // The load fails, the menu stays for the next key (R), the game goes on.
        Session s(" " + KeyWriter().jump({17, 19}).keys + "ml<dump>r", pc::AdapterKind::vga, "bad");
        s.run({"/C"});
        EXPECT_TRUE(shows_menu(read_text_dump("bad-1.txt")))
            << f.what;
        EXPECT_EQ(s.g.board.move_count, 1) << f.what;
        EXPECT_EQ(s.g.board.move_list[0].from, 17) << f.what;
        EXPECT_EQ(s.g.board.cur_board[18], 1) << f.what;
        EXPECT_EQ(s.g.board.cur_board[17], 0) << f.what;
        EXPECT_EQ(s.g.board.end_board[18], 1) << f.what;
    }
    // No file at all: the same.
    fs::remove("tarnok.sav");
    Session none(" ml<dump>", pc::AdapterKind::vga, "none");
    none.run({"/C"});
    EXPECT_TRUE(shows_menu(read_text_dump("none-1.txt")));
}

// --- The editor -----------------------------------------------------------------

// The editor on the standard board after five jumps' worth of move record.
struct EditorRun {
    // Built first, in the initializer list, because the constructor's body already runs the editor
    // on it. Everything is over once the constructor returns, and tests just read s and before.
    Session s;
    Board before;
    explicit EditorRun(const std::string& keys, const char* arg = "/C", const std::string& dumps = "edit")
        : s(keys, pc::AdapterKind::vga, dumps) {
        drive(s, {arg}, [&](Tarnok& g) {
            set_standard_board(g.board);
            // No jumps are recorded behind this count. It is a marker: playing the edited board
            // must set it to 0, and leaving by Esc must keep it at 5.
            g.board.move_count = 5;
            // Copied after the set-up and before the editor runs, as the state that Esc has to
            // bring back.
            before = g.board;
            // Set by hand, because edit_boards is entered here without going through main_menu.
            g.view.editing = true;
            edit_boards(g);
        });
    }
};

TEST_F(Menus, EditorShowsBothScreensWithTheirHeaders) {
    // The n between the second dump and Esc is no command in the editor; Esc still ends the run
    // from the endgame screen.
    EditorRun run("<dump>e<dump>n<esc>");
    const TextDump start = read_text_dump("edit-1.txt");
    EXPECT_EQ(row_text(start, 1), padded("SPACE or RETURN to set peg/hole  P to play this board  C to clear entire board"));
    EXPECT_EQ(start.text(2, 0, 20), "E to edit endpoints.");
    EXPECT_EQ(centred(start, 2, "STARTING BOARD:"), "STARTING BOARD:");
    EXPECT_EQ(row_text(start, 0), std::string(80, ' '));
    EXPECT_EQ(start.attr(0, 0), 0x1E);
    EXPECT_EQ(start.text(18, 19, 9), "Edit Mode");
    EXPECT_EQ(start.attr(18, 19), 0x34);
    EXPECT_EQ(centred(start, 24, "ESC to exit without changes"), "ESC to exit without changes");
    EXPECT_EQ(text_holes(start), holes_of(standard_start()));
    // The pointer is drawn one row above its hole: the centre hole is at row 11, column 41.
    EXPECT_EQ(start.at(10, 41), U'↓') << "the pointer above the centre hole";

    const TextDump end = read_text_dump("edit-2.txt");
    EXPECT_EQ(end.text(1, 0, 77), "SPACE or RETURN to toggle endpoints   C clear endpoints   P to play this game");
    EXPECT_EQ(end.text(2, 0, 16), "B to edit board.");
    EXPECT_EQ(centred(end, 2, "ENDGAME LOCATIONS:"), "ENDGAME LOCATIONS:");
    EXPECT_EQ(text_holes(end), holes_of(board_with({19})));
}

TEST_F(Menus, EditorFlipsClearsAndPlaysWhatWasEdited) {
    struct Case {
        const char* what;
        const char* keys;
        BoardBytes cur, end;
    };
    // The pointer starts on the centre, hole 19. In the first case the blank puts a peg there,
    // Left goes to 18 and Return takes its peg away, so only 18 is empty. In the last case n and x
    // both decline; the blank then sets 19 on the cleared board before the question is answered
    // with y.
    const Case cases[] = {
        {"flip the centre and its left neighbour", " <left><ret>py", board_without({18}), board_with({19})},
        {"clear the start only", "cpy", board_with({}), board_with({19})},
        {"clear the endgame only", "ecpy", standard_start(), board_with({})},
        {"endgame flips, then back to the start", "e<left> b<up>cpY", board_with({}), board_with({18, 19})},
        {"play from the endgame screen", "e pY", standard_start(), board_with({})},
        {"declined, then confirmed", "cpnpx<space>py", board_with({19}), board_with({19})},
    };
    for (const Case& k : cases) {
        for (const char* arg : {"/C", ""}) {
            EditorRun run(k.keys, arg);
            EXPECT_EQ(holes_of(run.s.g.board.cur_board), holes_of(k.cur)) << k.what << " " << arg;
            EXPECT_EQ(holes_of(run.s.g.board.end_board), holes_of(k.end)) << k.what << " " << arg;
            // The record of the old game does not fit the new board, so it has to be emptied from
            // the 5 that EditorRun set.
            EXPECT_EQ(run.s.g.board.move_count, 0) << k.what;
        }
    }
}

TEST_F(Menus, EditorEscRestoresBothBoards) {
    // Each script changes at least one board before Esc, so an editor that wrote straight into the
    // game without keeping a copy would be found out.
    const char* scripts[] = {
        " <left> c<esc>",                 // on the start screen
        " e<right> c <esc>",              // on the endgame screen
        "e b pn<up><space>pN<esc>",       // after declined confirmations
    };
    for (const char* keys : scripts) {
        EditorRun run(keys);
        EXPECT_EQ(holes_of(run.s.g.board.cur_board), holes_of(run.before.cur_board)) << keys;
        EXPECT_EQ(holes_of(run.s.g.board.end_board), holes_of(run.before.end_board)) << keys;
        EXPECT_EQ(run.s.g.board.move_count, 5) << keys;
    }
}

TEST_F(Menus, EditorIgnoresTwoCodeKeysAsCommands) {
    // PgUp starts no look-back, End (the code of O) and Down (of P) are no
    // commands, and an arrow at the question declines without asking again.
    EditorRun run("<pgup><end><pgdn>e<pgup><del>bp<down><dump><esc>");
    const TextDump d = read_text_dump("edit-1.txt");
    EXPECT_EQ(centred(d, 2, "STARTING BOARD:"), "STARTING BOARD:");
    EXPECT_EQ(run.s.g.board.move_count, 5);
    EXPECT_EQ(holes_of(run.s.g.board.cur_board), holes_of(standard_start()));
    // Counted from 0, so 18 is hole 19, the centre, where the pointer began. If only the first
    // code of Down had been read at the question, the second would have been left over for the
    // editor to act on.
    EXPECT_EQ(run.s.g.view.ptr_hole, 18) << "the Down at the question was taken whole";
}

TEST_F(Menus, EditedBoardIsPlayedToAWin) {
    // Two pegs put in 17 and 18, the endgame kept at 19; then 17 jumps to 19.
    Session s(" mec<left> <left> py" + KeyWriter().jump({17, 19}).keys + "<dump>", pc::AdapterKind::vga, "won");
    s.run({"/C"});
    const TextDump d = read_text_dump("won-1.txt");
    EXPECT_EQ(centred(d, 1, "Congratulations! You have won!"), "Congratulations! You have won!");
    EXPECT_EQ(s.g.board.move_count, 1);
    EXPECT_FALSE(s.g.view.editing);
}

// With no pegs there is no jump to make, so the game is lost as soon as it starts. The first dump
// is taken at the message's key, the second after that key has brought up the menu.
TEST_F(Menus, AnEmptyEditedBoardIsLostAndTheMenuComesBack) {
    Session s(" mecpy<dump> <dump>", pc::AdapterKind::vga, "empty");
    s.run({"/C"});
    const TextDump lost = read_text_dump("empty-1.txt");
    EXPECT_EQ(centred(lost, 1, "Ooops! Looks like you lost this one..."), "Ooops! Looks like you lost this one...");
    EXPECT_TRUE(shows_menu(read_text_dump("empty-2.txt")));
}

TEST_F(Menus, ALossOverATextScreenTakesTheTextLookInBothKinds) {
    // An empty board played from the editor is lost; the menu that follows is
    // left at once (R), or through the instructions (I and three pages), with no
    // peg, so the next loss message is written over that text screen. It must be
    // written as text, not as graphics characters (which would blink in 8F).
    struct Case {
        const char* what;
        const char* leave;
    };
    const Case cases[] = {{"over the menu", "r"}, {"over the instructions", "ixxx"}};
    for (const char* arg : {"", "/C"}) {
        for (const Case& k : cases) {
            const std::string what = std::string(k.what) + " args [" + arg + "]";
            // The first blank starts the game, mecpy plays the empty board and x answers the first
            // loss message. The leaving keys then lead to the second loss message, which is the
            // one dumped.
            Session s(" mecpyx" + std::string(k.leave) + "<dump>", pc::AdapterKind::vga, "textloss");
            s.run({arg});
            const TextDump d = read_text_dump("textloss-1.txt");
            // Stops here in any other mode, since the checks that follow are about text
            // attributes.
            ASSERT_EQ(d.mode, 3) << what;
            const std::string lost = "Ooops! Looks like you lost this one...", press = "Press any key";
            EXPECT_EQ(centred(d, 1, lost), lost) << what;
            EXPECT_EQ(centred(d, 2, press), press) << what;
            // The message has 38 characters from column (80 - 38) / 2 = 21, so its last one is in
            // column 58. The loop goes one further, to 59, because the message's colour covers
            // that column too.
            for (int col = 21; col <= 21 + static_cast<int>(lost.size()); ++col)
                EXPECT_EQ(d.attr(1, col), 0x1E) << what << ": row 1, column " << col;
            for (int col = 33; col <= 33 + static_cast<int>(press.size()); ++col)
                EXPECT_EQ(d.attr(2, col), 0x1E) << what << ": row 2, column " << col;
        }
    }
}

// --- The built-in boards ------------------------------------------------------

struct SubmenuRun {
    // Built like EditorRun, but for either submenu, which is handed in as a function. Both
    // submenus are called directly, without the main menu around them.
    Session s;
    Board before;
    SubmenuRun(void (*menu)(Tarnok&), const std::string& keys, const char* arg = "/C",
               const std::string& dumps = "sub")
        : s(keys, pc::AdapterKind::vga, dumps) {
        drive(s, {arg}, [&](Tarnok& g) {
            // A game in progress: the standard board after 17 to 19.
            set_standard_board(g.board);
            // The jump from 17 to 19 done by hand: 17 and 18 lose their pegs and 19 gains one. The
            // board then differs from the standard start and from the built-in ones, so a game
            // that was replaced and one that was kept can be told apart.
            g.board.cur_board[16] = g.board.cur_board[17] = 0;
            g.board.cur_board[18] = 1;
            g.board.move_list[0] = {17, 19};
            g.board.move_count = 1;
            before = g.board;
            menu(g);
        });
    }
};

TEST_F(Menus, BuiltinBoardPickedAndPlayedBecomesTheGame) {
    for (const BuiltinBoard& b : builtin_boards) {
        for (const char* arg : {"/C", ""}) {
            // The second script looks at the endgame before it plays. The endgame shown on the
            // board must not become the board that is played.
            for (const std::string& keys : {std::string(1, b.key) + "p", std::string(1, b.key + 32) + "dP"}) {
                SubmenuRun run(builtin_boards_menu, keys, arg);
                EXPECT_EQ(holes_of(run.s.g.board.cur_board), holes_of(b.start)) << keys;
                BoardBytes end{};
                // end_hole counts from 1, the array from 0.
                end[b.end_hole - 1] = 1;
                EXPECT_EQ(holes_of(run.s.g.board.end_board), holes_of(end)) << keys;
                EXPECT_EQ(run.s.g.board.move_count, 0) << keys;
            }
        }
    }
}

TEST_F(Menus, BuiltinBoardsScreenDescriptionsAndEndgames) {
    // The dumps in order: the fresh menu, D with no board picked, Angles picked, its endgame, any
    // other key, the Cross picked. The closing e leaves without a change.
    SubmenuRun run(builtin_boards_menu, "<dump>d<dump>a<dump>d<dump>x<dump>t<dump>e");
    const TextDump fresh = read_text_dump("sub-1.txt");
    const char* lines[] = {"S tandard Tarnok", "T he cross", "A ngles", "C orners", "E xit(no change)"};
    for (int i = 0; i < 5; ++i) {
        // The blank after the key letter in the list above is taken out again: "S tandard Tarnok"
        // becomes "Standard Tarnok". On the screen the two parts stand together and differ only in
        // colour.
        const std::string word = std::string(lines[i]).replace(1, 1, "");
        EXPECT_EQ(fresh.text(6 + i, 0, static_cast<int>(word.size()) + 1), word + " ") << word;
        EXPECT_EQ(fresh.attr(6 + i, 0), 0x17);
        EXPECT_EQ(fresh.attr(6 + i, 1), 0x1F);
    }
    EXPECT_EQ(fresh.text(12, 0, 15), "For This Board:");
    EXPECT_EQ(fresh.attr(12, 0), 0x14);
    EXPECT_EQ(fresh.text(14, 0, 15), "Display endgame");
    EXPECT_EQ(fresh.attr(14, 0), 0x14);
    EXPECT_EQ(fresh.text(15, 0, 13), "Play this one");
    EXPECT_EQ(text_holes(fresh), std::string(37, '.')) << "an empty board to start with";

    // D before a board: still empty, nothing written.
    const TextDump nothing = read_text_dump("sub-2.txt");
    EXPECT_EQ(text_holes(nothing), std::string(37, '.'));
    // The description rows and the title row must stay blank, since there is no picked board whose
    // texts could be shown.
    for (int row : {0, 1, 2, 3, 24}) EXPECT_EQ(row_text(nothing, row), std::string(80, ' ')) << row;

    const BuiltinBoard& angles = *find_builtin_board('A');
    const TextDump picked = read_text_dump("sub-3.txt");
    // The description takes rows 1 and 2, while the endgame's variations take rows 0 to 2. Row 0
    // therefore tells which of the two is up.
    EXPECT_EQ(row_text(picked, 0), std::string(80, ' '));
    EXPECT_EQ(row_text(picked, 1), padded(angles.desc_lines[0]));
    EXPECT_EQ(row_text(picked, 2), padded(angles.desc_lines[1]));
    EXPECT_EQ(centred(picked, 24, "Angles"), "Angles");
    EXPECT_EQ(text_holes(picked), holes_of(angles.start));

    const TextDump endgame = read_text_dump("sub-4.txt");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row_text(endgame, i), padded(angles.variation_lines[i])) << i;
    EXPECT_EQ(text_holes(endgame), holes_of(board_with({15})));

    // Any other key: the starting board again, the variations still up.
    const TextDump other = read_text_dump("sub-5.txt");
    EXPECT_EQ(text_holes(other), holes_of(angles.start));
    EXPECT_EQ(row_text(other, 0), padded(angles.variation_lines[0]));

    const TextDump cross = read_text_dump("sub-6.txt");
    EXPECT_EQ(row_text(cross, 1), padded(find_builtin_board('T')->desc_lines[0]));
    // Picking another board has to clear the row 0 left by the variations of Angles, because the
    // new description does not write over it.
    EXPECT_EQ(row_text(cross, 0), std::string(80, ' '));
    EXPECT_EQ(centred(cross, 24, "The Cross"), "The Cross");

    // E puts the game in progress back.
    EXPECT_EQ(holes_of(run.s.g.board.cur_board), holes_of(run.before.cur_board));
    EXPECT_EQ(holes_of(run.s.g.board.end_board), holes_of(run.before.end_board));
    EXPECT_EQ(run.s.g.board.move_count, 1);
}

TEST_F(Menus, BuiltinBoardsRefusePlayWithoutABoardAndIgnoreTwoCodeKeys) {
    for (const char* arg : {"/C", ""}) {
        const std::uint32_t start_ticks = 0;
        // Down is the code of P, End of O: neither acts here.
        SubmenuRun run(builtin_boards_menu, "p<dump>s<down><end><pgdn>E", arg);
        const TextDump d = read_text_dump("sub-1.txt");
        // Attributes are checked in the text run only. The message has 18 characters from column
        // 31, and its colour 0x1A goes one column past it, to 49; columns 30 and 50 still have the
        // row's 0x1E.
        if (*arg) {
            // "No board selected!" stood centred on row 24 and was blanked in its colour.
            EXPECT_EQ(d.attr(24, 31), 0x1A);
            EXPECT_EQ(d.attr(24, 49), 0x1A);
            EXPECT_EQ(d.attr(24, 30), 0x1E);
            EXPECT_EQ(d.attr(24, 50), 0x1E);
        }
        // The message has to stay up long enough to be read. 36 ticks are about two seconds at the
        // PC's 18.2 ticks a second.
        EXPECT_GE(run.s.machine.ticks(), start_ticks + 36);
        EXPECT_EQ(holes_of(run.s.g.board.cur_board), holes_of(run.before.cur_board)) << arg;
        EXPECT_EQ(run.s.g.board.move_count, 1) << arg;
        fs::remove("sub-1.txt");
    }
}

// --- The endgame patterns -------------------------------------------------------

TEST_F(Menus, PatternPickedBecomesTheEndgameOfTheStandardBoard) {
    struct Case {
        const char* keys;
        char pattern;
    };
    // A second pick replaces the first, so "olp" plays L. The two-code keys act here, unlike in
    // the boards submenu: End carries the code of O and Down that of P, so together they pick and
    // play.
    const Case cases[] = {{"op", 'O'}, {"Cp", 'C'}, {"lP", 'L'}, {"olp", 'L'}, {"<end><down>", 'O'}, {"cop", 'O'}};
    for (const Case& k : cases) {
        SubmenuRun run(endgame_patterns_menu, k.keys);
        EXPECT_EQ(holes_of(run.s.g.board.end_board), holes_of(find_endgame_pattern(k.pattern)->pegs)) << k.keys;
        // The game in progress had one jump made, so a full standard board and a count of 0 show
        // that a new game was set up and not just a new endgame.
        EXPECT_EQ(holes_of(run.s.g.board.cur_board), holes_of(standard_start())) << k.keys;
        EXPECT_EQ(run.s.g.board.move_count, 0) << k.keys;
    }
}

// The two-code keys a pattern's row names pick it as its letter does (the build checks that
// the row names all of them).
TEST_F(Menus, EveryTwoCodeKeyAPatternNamesPicksIt) {
    for (const EndgamePattern& p : endgame_patterns) {
        // A list of key names with ", " between them, taken apart from the front until nothing is
        // left.
        std::string_view names = p.two_code_keys;
        while (!names.empty()) {
            const std::string_view name = names.substr(0, names.find(", "));
            // Removes the name and the two characters after it. The last name has none after it,
            // so the length is held to what is left: 4 remaining characters and a name of 4 give
            // min(4, 6) = 4.
            names.remove_prefix(std::min(names.size(), name.size() + 2));
            const auto* k = std::find_if(pc::letter_scans.begin(), pc::letter_scans.end(),
                                         [&](const pc::NamedScan& n) { return n.name == name; });
            // Stops before k is used: a name that is not in letter_scans has no scan code to build
            // the script from.
            ASSERT_NE(k, pc::letter_scans.end()) << name;
            SubmenuRun run(endgame_patterns_menu, "<scan:" + std::to_string(k->scan) + ">p");
            EXPECT_EQ(holes_of(run.s.g.board.end_board), holes_of(p.pegs)) << p.title << " by " << name;
        }
    }
}

TEST_F(Menus, PatternsScreenAndRefusedPlay) {
    SubmenuRun run(endgame_patterns_menu, "<dump>p<dump>c<dump>e");
    const TextDump fresh = read_text_dump("sub-1.txt");
    EXPECT_EQ(row_text(fresh, 0), "All the pattern games begin with the Standard Tarnok board. The object is to end");
    // The number word is made from the size of the table, so this line must follow when a pattern
    // is added or removed.
    EXPECT_EQ(row_text(fresh, 1), padded("the game with a particular pattern. You may select from the " +
                                         support::count_word(endgame_patterns.size()) + " patterns,"));
    EXPECT_EQ(row_text(fresh, 2), padded("supplied below, or you may design your own endgame pattern with the editor."));
    std::vector<std::string> lines;
    for (const EndgamePattern& p : endgame_patterns) lines.emplace_back(p.title);
    lines.insert(lines.end(), {"Exit(no change)", "Play this one"});
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        EXPECT_EQ(fresh.text(6 + i, 0, static_cast<int>(lines[i].size())), lines[i]);
        EXPECT_EQ(fresh.attr(6 + i, 0), 0x17);
        EXPECT_EQ(fresh.attr(6 + i, 1), 0x1F);
    }
    // Before a pattern is picked the standard starting board is shown, unlike the boards submenu,
    // which begins with an empty one.
    EXPECT_EQ(text_holes(fresh), holes_of(standard_start()));
    EXPECT_EQ(row_text(fresh, 24), std::string(80, ' '));

    // "No endgame selected!" came and went on row 24; nothing else changed.
    const TextDump refused = read_text_dump("sub-2.txt");
    // "No endgame selected!" has 20 characters, columns 30 to 49, and its colour again goes one
    // column further, to 50.
    EXPECT_EQ(refused.attr(24, 30), 0x1A);
    EXPECT_EQ(refused.attr(24, 50), 0x1A);
    EXPECT_EQ(text_holes(refused), holes_of(standard_start()));

    const TextDump picked = read_text_dump("sub-3.txt");
    EXPECT_EQ(text_holes(picked), holes_of(find_endgame_pattern('C')->pegs));
    EXPECT_EQ(centred(picked, 24, "Cardinal points"), "Cardinal points");

    // The pattern that was picked is still on the screen when E is pressed; it must not have
    // reached the game.
    EXPECT_EQ(holes_of(run.s.g.board.cur_board), holes_of(run.before.cur_board));
    EXPECT_EQ(holes_of(run.s.g.board.end_board), holes_of(run.before.end_board));
    EXPECT_EQ(run.s.g.board.move_count, 1);
}

// --- Both menus are made from the tables they list ------------------------------

// Each entry on its own row from row 6, its key in the key colour; each picked by its key.
void expect_entry_line(const TextDump& menu, int row, std::string_view label) {
    // Compares the label as one piece, then the colours of its first two columns, where the key
    // letter's colour changes to the label's.
    EXPECT_EQ(menu.text(row, 0, static_cast<int>(label.size())), label) << "row " << row;
    EXPECT_EQ(menu.attr(row, 0), 0x17) << label;
    EXPECT_EQ(menu.attr(row, 1), 0x1F) << label;
}

TEST_F(Menus, BoardsMenuListsAndPicksEveryBoardOfItsTable) {
    std::string keys = "<dump>";
    // One pick and one dump for each entry, in the table's order, so an added board is tested
    // without a change here.
    for (const BuiltinBoard& b : builtin_boards) keys += std::string(1, static_cast<char>(b.key + 32)) + "<dump>";
    SubmenuRun run(builtin_boards_menu, keys + "e");
    const TextDump menu = read_text_dump("sub-1.txt");
    const int count = static_cast<int>(builtin_boards.size());
    for (int i = 0; i < count; ++i) {
        const BuiltinBoard& b = builtin_boards[static_cast<std::size_t>(i)];
        expect_entry_line(menu, 6 + i, b.menu_label);
        // Dump 1 is the menu before any pick and i counts from 0, so entry 0 is in dump 2.
        const TextDump picked = read_text_dump("sub-" + std::to_string(i + 2) + ".txt");
        EXPECT_EQ(text_holes(picked), holes_of(b.start)) << b.title;
        EXPECT_EQ(centred(picked, 24, b.title), b.title);
    }
    expect_entry_line(menu, 6 + count, "Exit(no change)");
    // The lines below the list move with its length. With four boards the exit is on row 10, the
    // heading on 12 and the two commands on 14 and 15.
    EXPECT_EQ(menu.text(8 + count, 0, 15), "For This Board:");
    EXPECT_EQ(menu.text(10 + count, 0, 15), "Display endgame");
    EXPECT_EQ(menu.text(11 + count, 0, 13), "Play this one");
}

TEST_F(Menus, PatternsMenuListsAndPicksEveryPatternOfItsTable) {
    std::string keys = "<dump>";
    for (const EndgamePattern& p : endgame_patterns) keys += std::string(1, static_cast<char>(p.key + 32)) + "<dump>";
    SubmenuRun run(endgame_patterns_menu, keys + "e");
    const TextDump menu = read_text_dump("sub-1.txt");
    const int count = static_cast<int>(endgame_patterns.size());
    for (int i = 0; i < count; ++i) {
        const EndgamePattern& p = endgame_patterns[static_cast<std::size_t>(i)];
        expect_entry_line(menu, 6 + i, p.title);
        const TextDump picked = read_text_dump("sub-" + std::to_string(i + 2) + ".txt");
        EXPECT_EQ(text_holes(picked), holes_of(p.pegs)) << p.title;
        EXPECT_EQ(centred(picked, 24, p.title), p.title);
    }
    expect_entry_line(menu, 6 + count, "Exit(no change)");
    // This submenu has no heading and no endgame command, so the play line follows the exit
    // directly.
    expect_entry_line(menu, 7 + count, "Play this one");
}

// --- Whole games from the menu -------------------------------------------------

TEST_F(Menus, BuiltinGamesArePlayedToAWin) {
    const struct {
        const char* keys;
        std::vector<testing::Jump> jumps;
    } games[] = {
        {"mut",
         {{12, 2}, {26, 12}, {17, 19}, {19, 6}, {2, 12}, {21, 19}, {12, 26}, {32, 19}}},
        {"mua",
         {{9, 23},  {11, 9},  {1, 11},  {3, 1},   {7, 5},   {4, 6},   {12, 10}, {9, 11},  {14, 12},
          {11, 13}, {20, 7},  {7, 5},   {1, 11},  {18, 20}, {24, 10}, {10, 12}, {26, 24}, {23, 25},
          {28, 14}, {15, 13}, {12, 14}, {8, 21},  {31, 18}, {33, 31}, {20, 33}, {22, 20}, {35, 25},
          {18, 31}, {30, 32}, {36, 26}, {37, 27}, {26, 28}, {34, 21}, {20, 22}, {29, 15}}},
    };
    for (const auto& game : games) {
        for (const char* arg : {"/C", ""}) {
            Session s(std::string(game.keys) + "p" + KeyWriter().jumps(game.jumps, game.jumps.size()).keys + "<dump>",
                      pc::AdapterKind::vga, "game");
            s.run({arg});
            const TextDump d = read_text_dump("game-1.txt");
            EXPECT_EQ(centred(d, 1, "Congratulations! You have won!"), "Congratulations! You have won!")
                << game.keys << " " << arg;
            EXPECT_EQ(s.g.board.move_count, static_cast<int>(game.jumps.size()));
            const int last = game.jumps.back().to;
            // The last jump's target is the one hole that may still have a peg. This is checked
            // apart from the message, which shows just that the program called it a win.
            EXPECT_EQ(holes_of(s.g.board.cur_board), holes_of(board_with({last}))) << game.keys;
            fs::remove("game-1.txt");
        }
    }
}

TEST_F(Menus, APatternIsTheEndgameShownInPlay) {
    // The p leaves the submenu for the game, so the d after it is the game's own endgame key and
    // not a submenu command.
    Session s("mvlpd<dump>", pc::AdapterKind::vga, "pattern");
    s.run({"/C"});
    EXPECT_EQ(text_holes(read_text_dump("pattern-1.txt")), holes_of(find_endgame_pattern('L')->pegs));
    // Showing the endgame must leave the pegs in play as they were.
    EXPECT_EQ(holes_of(s.g.board.cur_board), holes_of(standard_start()));
}

// --- Whole screens against the kept dumps ----------------------------------------

TEST_F(Menus, ScreensMatchTheKeptDumps) {
    // UPDATE_EXPECTED=1 rewrites the kept dumps from the program (check the diff).
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* keys;
        // Has to match the number of <dump> marks in keys; a smaller number would leave the later
        // screens uncompared.
        int dumps;
    } cases[] = {
        {"text_title", {"/C"}, "<dump>", 1},
        {"graphics_title", {}, "<dump>", 1},
        {"text_menu", {"/C"}, "m<dump>", 1},
        {"text_instructions", {"/C"}, "i<dump> <dump> <dump>", 3},
        {"text_editor", {"/C"}, " me<left><left> <dump>e<right> <dump>p<dump>", 3},
        {"text_builtin_angles", {"/C"}, "mua<dump>d<dump>", 2},
        {"text_pattern_letter_e", {"/C"}, "mvl<dump>", 1},
    };
    for (const auto& k : cases) {
        // The case's name is also the prefix of its dumps, so text_editor writes text_editor-1.txt
        // to text_editor-3.txt, and the kept files have the same names.
        Session s(k.keys, pc::AdapterKind::vga, k.name);
        s.run(k.args);
        for (int i = 1; i <= k.dumps; ++i) {
            const std::string name = std::string(k.name) + "-" + std::to_string(i) + ".txt";
            support::expect_kept_screen_file(name, std::string(TEST_DATA_DIR) + "/expected/" + name);
        }
    }
}

}  // namespace
}  // namespace peg
