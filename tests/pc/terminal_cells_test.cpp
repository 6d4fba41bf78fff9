// SPDX-License-Identifier: MIT
// The PC screen's rows on a short terminal: the last row shown while it holds anything.
#include "pc/front/terminal_cells.h"

#include <gtest/gtest.h>

#include <vector>

namespace pc {
namespace {

TEST(ShownRows, AShortTerminalFollowsTheLastRowWhileItHoldsAnything) {
    std::vector<TermCell> last(80, TermCell{U' ', 7, 0});
    EXPECT_EQ(shown_rows(25, last), (ShownRows{0, 25}));
    EXPECT_EQ(shown_rows(50, last), (ShownRows{0, 25}));
    EXPECT_EQ(shown_rows(24, last), (ShownRows{0, 24}));  // a blank last row stays below
    EXPECT_EQ(shown_rows(23, last), (ShownRows{}));       // too small
    struct Case {
        TermCell cell;
        bool blank;
    };
    const Case cases[] = {
        {{U'\u00A0', 7, 0}, true},  // code page 437's 255
        {{U'\u2800', 15, 0}, true}, // an empty Braille pattern
        {{U'\0', 7, 0}, true},
        {{U' ', 7, 1}, false},       // a blank on blue is seen
        {{U'x', 0, 0}, true},        // black on black
        {{U'x', 7, 0}, false},
    };
    for (const Case& c : cases) {
        last[40] = c.cell;
        EXPECT_EQ(shown_rows(24, last), (ShownRows{c.blank ? 0 : 1, 24}))
            << "U+" << std::hex << static_cast<unsigned>(c.cell.ch) << " " << int(c.cell.fg) << " on " << int(c.cell.bg);
    }
}

}  // namespace
}  // namespace pc
