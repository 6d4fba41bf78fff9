// SPDX-License-Identifier: MIT
// The colours of the submenus' lines in each display kind, as written: key letter, label, the board's commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The key letter and its blank first, then the label's rest over the blank.
const std::vector<Line> boards_menu = {
    {"S ", 6, 0, false, false},  {"tandard Tarnok", 6, 1, true, false}, {"T ", 7, 0, false, false},
    {"he cross", 7, 1, true, false}, {"A ", 8, 0, false, false},     {"ngles", 8, 1, true, false},
    {"C ", 9, 0, false, false},  {"orners", 9, 1, true, false},         {"E ", 10, 0, false, false},
    {"xit(no change)", 10, 1, true, false}, {"For This Board:", 12, 0, false, true},
    {"D ", 14, 0, false, true},  {"isplay endgame", 14, 1, true, false}, {"P ", 15, 0, false, true},
    {"lay this one", 15, 1, true, false},
};
const std::vector<Line> patterns_menu = {
    {"O ", 6, 0, false, false}, {"ne way", 6, 1, true, false},  {"C ", 7, 0, false, false},
    {"ardinal points", 7, 1, true, false}, {"L ", 8, 0, false, false}, {"etter E", 8, 1, true, false},
    {"E ", 9, 0, false, false}, {"xit(no change)", 9, 1, true, false}, {"P ", 10, 0, false, false},
    {"lay this one", 10, 1, true, false},
};

TEST(MenuColours, EachSubmenuLineInTheColoursOfItsPart) {
    struct Kind {
        const char* name;
        std::vector<std::string> args;
        std::uint8_t key, label, command;
    };
    // Graphics colours are exclusive-or'ed onto the blue screen.
    const Kind kinds[] = {{"graphics", {}, 0x80 | 6, 0x80 | 14, 0x80 | 5}, {"text", {"/C"}, 0x17, 0x1F, 0x14}};
    for (const Kind& k : kinds) {
        for (const auto& [keys, lines] : {std::pair{"MU", &boards_menu}, std::pair{"MV", &patterns_menu}}) {
            support::ScriptedMachine m(support::Script(keys).traced());
            m.status_of([&] { tarnok_program(m.machine, k.args); });
            for (const Line& l : *lines) {
                const std::uint8_t colour = l.label ? k.label : l.command ? k.command : k.key;
                support::expect_written(m.trace(), l.text, l.row, l.col, colour, std::string(keys) + ", " + k.name);
            }
        }
    }
}

}  // namespace
}  // namespace peg
