// SPDX-License-Identifier: MIT
// The colours of the submenus' lines in each display kind, as written: key letter, label, the board's commands.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "peg/builtins.h"
#include "peg/play.h"
#include "tests/support/scripted_machine.h"
#include "tests/support/shown_texts.h"

namespace peg {
namespace {

struct Line {
    std::string text;
    int row, col;
    bool label;     // the rest of a label, else a key letter and its blank
    bool command;   // one of the built-in boards' commands for the board picked, or their heading
};

// One menu line as written: the key letter and its blank first, then the label's rest over
// the blank.
void add_line(std::vector<Line>& lines, std::string_view label, int row, bool command = false) {
    lines.push_back({std::string(1, label[0]) + " ", row, 0, false, command});
    lines.push_back({std::string(label.substr(1)), row, 1, true, false});
}

// Each table's entries from row 6, then the menu's commands.
std::vector<Line> boards_menu() {
    std::vector<Line> lines;
    int row = 6;
    for (const BuiltinBoard& b : builtin_boards) add_line(lines, b.menu_label, row++);
    add_line(lines, "Exit(no change)", row);
    lines.push_back({"For This Board:", row + 2, 0, false, true});
    add_line(lines, "Display endgame", row + 4, true);
    add_line(lines, "Play this one", row + 5, true);
    return lines;
}
std::vector<Line> patterns_menu() {
    std::vector<Line> lines;
    int row = 6;
    for (const EndgamePattern& p : endgame_patterns) add_line(lines, p.title, row++);
    add_line(lines, "Exit(no change)", row);
    add_line(lines, "Play this one", row + 1);
    return lines;
}

TEST(MenuColours, EachSubmenuLineInTheColoursOfItsPart) {
    struct Kind {
        const char* name;
        std::vector<std::string> args;
        std::uint8_t key, label, command;
    };
    // Graphics colours are exclusive-or'ed onto the blue screen.
    const Kind kinds[] = {{"graphics", {}, 0x80 | 6, 0x80 | 14, 0x80 | 5}, {"text", {"/C"}, 0x17, 0x1F, 0x14}};
    for (const Kind& k : kinds) {
        for (const auto& [keys, lines] : {std::pair{"MU", boards_menu()}, std::pair{"MV", patterns_menu()}}) {
            support::ScriptedMachine m(support::Script(keys).traced());
            m.status_of([&] { tarnok_program(m.machine, k.args); });
            for (const Line& l : lines) {
                const std::uint8_t colour = l.label ? k.label : l.command ? k.command : k.key;
                support::expect_written(m.trace(), l.text, l.row, l.col, colour, std::string(keys) + ", " + k.name);
            }
        }
    }
}

}  // namespace
}  // namespace peg
