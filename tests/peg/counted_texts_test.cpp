// SPDX-License-Identifier: MIT
// The docs' sentences that count tarnok's built-in boards and patterns, held to the tables.
#include <gtest/gtest.h>

#include <string>

#include "peg/builtins.h"
#include "tests/support/counted_texts.h"

namespace peg {
namespace {

using support::count_word;

TEST(CountedTexts, EverySentenceThatCountsTheBoardsOrPatternsFollowsTheTables) {
    const std::string patterns = count_word(endgame_patterns.size());
    // The boards after the standard one by title: "A, B and C".
    std::string others;
    for (std::size_t i = 1; i < builtin_boards.size(); ++i) {
        if (i > 1) others += i + 1 == builtin_boards.size() ? " and " : ", ";
        others += builtin_boards[i].title;
    }
    const struct {
        const char* file;
        std::string sentence;
    } cases[] = {
        {"dist/tarnok.metainfo.xml.in",
         "The standard game and " + count_word(builtin_boards.size() - 1) + " more built-in starting boards: " + others + "<"},
        {"dist/tarnok.metainfo.xml.in", support::capitalised(patterns) + " endgame patterns to play for"},
    };
    for (const auto& c : cases) {
        const std::string text = support::source_text(c.file);
        ASSERT_FALSE(text.empty()) << c.file;
        EXPECT_NE(text.find(c.sentence), std::string::npos) << c.file << " should say: " << c.sentence;
    }
}

}  // namespace
}  // namespace peg
