// SPDX-License-Identifier: MIT
// The terminal's answers to the start-up question taken out of what it sent.
#include "pc/front/terminal_query.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(TerminalAnswers, SizeAndAttributesTakenOutAndTheRestKeptAsTyped) {
    struct Case {
        std::string bytes;
        std::optional<bool> sixel;
        int width_px, height_px;
        std::string typed;
    };
    const Case cases[] = {
        {"\x1b[4;350;640t\x1b[?62;4;22c", true, 640, 350, ""},
        {"a\x1b[4;350;640tb\x1b[?62;22cc", false, 640, 350, "abc"},
        {"\x1b[?1;2c", false, 0, 0, ""},
        {"\x1b[4;350;640t", std::nullopt, 640, 350, ""},  // no attributes (yet)
        {"xy", std::nullopt, 0, 0, "xy"},
        // Sizes that are no numbers, or too large for one, are not sizes.
        {"\x1b[4;99999999999;640t\x1b[?4c", true, 0, 0, ""},
        {"\x1b[4;-3;640t\x1b[?4c", true, 0, 0, ""},
        {"\x1b[4;350;640;1t\x1b[?4c", true, 0, 0, ""},
        {"\x1b[4;350t\x1b[?4c", true, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const TerminalAnswers a = read_answers(c.bytes);
        const std::string shown = testing::PrintToString(c.bytes);
        EXPECT_EQ(a.sixel, c.sixel) << shown;
        EXPECT_EQ(a.text_width_px, c.width_px) << shown;
        EXPECT_EQ(a.text_height_px, c.height_px) << shown;
        EXPECT_EQ(a.typed, c.typed) << shown;
    }
}

}  // namespace
}  // namespace pc
