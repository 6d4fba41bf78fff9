// SPDX-License-Identifier: MIT
// The words the built-in boards and patterns show, read off the screen and compared with the texts themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarnok_runs.h"
#include "tests/support/scripted_machine.h"

namespace peg {
namespace {

using support::padded;
using testing::Session;
using testing::TextDump;

struct Case {
    std::string keys;  // from the title, in text mode; the script ends on the screen checked
    std::vector<std::pair<int, std::string>> rows;  // screen rows (from 0) and their whole text
    std::string title;                              // centred on row 24
};

std::string centred_on(const TextDump& d, int row, const std::string& text) {
    return d.text(row, (80 - static_cast<int>(text.size())) / 2, static_cast<int>(text.size()));
}

TEST(BuiltinTexts, EachBoardAndPatternShowsItsWords) {
    const Case cases[] = {
        {"MUS",
         {{1, "The object of standard Tarnok is to remove all the pegs, except one, "},
          {2, "leaving the final peg in the central hole."}},
         "Standard Tarnok"},
        {"MUT", {{1, "Object: Remove eight of the nine pegs, leave the ninth in the center hole."}}, "The Cross"},
        {"MUA",
         {{1, "Object: Remove all but one peg which must be left in the diametric opposite"},
          {2, "side of the board."}},
         "Angles"},
        {"MUC", {{1, "Object: Remove all pegs leaving the last in the center hole."}}, "Corners"},
        {"MUSD",
         {{0, "Variations: You may use the editor to choose different beginning and ending"},
          {1, "locations; They do not have to be in the center, nor be the same hole for both"},
          {2, "the start and finish locations."}},
         "Standard Tarnok"},
        {"MUAD",
         {{0, "Variations: You may use the editor to set the starting hole at any of the 8"},
          {1, "corners, (ie. 1, 3, 9, 15, 23, 29, 35, 37), and the ending hole at the"},
          {2, "diametrically opposed corner. Example: if 1 is the start, 37 is the end."}},
         "Angles"},
        {"MVO", {}, "One way"},
        {"MVC", {}, "Cardinal points"},
        {"MVL", {}, "Letter E"},
    };
    for (const Case& c : cases) {
        Session s(c.keys);
        s.run({"/C"});
        const TextDump d = s.screen();
        for (const auto& [row, text] : c.rows) EXPECT_EQ(d.text(row, 0, 80), padded(text)) << c.keys << " row " << row;
        EXPECT_EQ(centred_on(d, 24, c.title), c.title) << c.keys;
    }
}

}  // namespace
}  // namespace peg
