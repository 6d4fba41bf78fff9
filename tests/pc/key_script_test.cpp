// SPDX-License-Identifier: MIT
// Key scripts: every token, and the errors that stop a run before it starts.
#include "pc/front/key_script.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

using K = ScriptItem::Kind;

// A key item keeps 0 in its last field; in these tests only a wait puts a number there, as
// <wait:25> does.
ScriptItem key(std::uint8_t c) { return {K::key, Key::character(c), 0}; }
// The number is the second of the two codes a program reads: <up> is ext(72), which arrives as 0,
// then 72.
ScriptItem ext(std::uint8_t s) { return {K::key, Key::extended(s), 0}; }

TEST(KeyScript, TokensGiveTheirKeys) {
    struct Case { const char* text; ScriptItem item; };
    // Mixed case such as <ESC> and <F10> checks that names match in any case. A literal < has to
    // be written <lt>, while a lone > stands for itself.
    const Case cases[] = {
        {"<ret>", key(13)},         {"<ESC>", key(27)},         {"<Space>", key(32)},
        {"<bs>", key(8)},           {"<tab>", key(9)},          {"<lt>", key('<')},
        {"<code:200>", key(200)},   {"<code:0>", key(0)},       {"<up>", ext(72)},
        {"<down>", ext(80)},        {"<left>", ext(75)},        {"<right>", ext(77)},
        {"<pgup>", ext(73)},        {"<pgdn>", ext(81)},        {"<home>", ext(71)},
        {"<end>", ext(79)},         {"<ins>", ext(82)},         {"<del>", ext(83)},
        {"<f1>", ext(59)},          {"<F10>", ext(68)},         {"<s-f1>", ext(84)},
        {"<s-f10>", ext(93)},       {"<scan:1>", ext(1)},       {"<ctrl-break>", {K::ctrl_break, {}, 0}},
        {"<wait:25>", {K::wait, {}, 25}}, {"<dump>", {K::dump, {}, 0}}, {">", key('>')},
    };
    for (const Case& c : cases) {
        const auto items = parse_key_script(c.text);
        // Fatal, because items[0] below would read past the end of an empty list.
        ASSERT_EQ(items.size(), 1u) << c.text;
        EXPECT_EQ(items[0], c.item) << c.text;
    }
}

TEST(KeyScript, PlainCharactersAndLineEndsAreIgnored) {
    const auto items = parse_key_script("aB\r\n 1<ret>\n");
    const std::vector<ScriptItem> want{key('a'), key('B'), key(' '), key('1'), key(13)};
    EXPECT_EQ(items, want);
}

// The literal is split after \xBF, or the a would be taken as one more hex digit of that escape.
TEST(KeyScript, Utf8CharactersTypeTheirCodePage437Keys) {
    // A byte-order mark is skipped; é is 130 and █ 219; a byte that starts no
    // character code page 437 has is its own key.
    const auto items = parse_key_script("\xEF\xBB\xBF" "a\xC3\xA9\xE2\x96\x88\xFF\xC3(");
    // 0xC3 opens a two-byte character, but ( cannot continue one, so 0xC3 becomes a key alone and
    // ( is still read.
    const std::vector<ScriptItem> want{key('a'), key(130), key(219), key(0xFF), key(0xC3), key('(')};
    EXPECT_EQ(items, want);
}

// A script's bytes in a message are \xNN: a token that is an escape sequence neither
// retitles nor clears the terminal the error is read on.
TEST(KeyScript, ErrorsShowControlBytesQuoted) {
    const struct {
        const char* text;
        const char* said;
    } cases[] = {
        {"<\x1b]0;TITLE\x07\x1b[2J>", "unknown token <\\x1b]0;TITLE\\x07\\x1b[2J>"},
        {"<ret\r>", "unknown token <ret\\x0d>"},
        {"<\xc3\xa9>", "unknown token <\\xc3\\xa9>"},
    };
    for (const auto& c : cases) {
        try {
            parse_key_script(c.text);
            ADD_FAILURE() << "accepted: " << c.said;
        } catch (const ScriptError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.said), std::string::npos) << what;
        }
    }
}

TEST(KeyScript, ErrorsNameLineAndColumn) {
    struct Case { const char* text; int line, column; };
    const Case cases[] = {
        {"ab<nope>", 1, 3},  {"x\n  <ret", 2, 3},   {"<code:256>", 1, 1}, {"<f11>", 1, 1},
        {"\n\n<scan:-1>", 3, 1}, {"<ret\n>", 1, 1}, {"<>", 1, 1},         {"<wait:x>", 1, 1},
        {"a<a-token-name-longer-than-any-there-is>", 1, 2},
    };
    for (const Case& c : cases) {
        try {
            parse_key_script(c.text);
            // Reached only when nothing was thrown; without it an accepted bad script would pass
            // unnoticed.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line, c.line) << c.text;
            EXPECT_EQ(e.column, c.column) << c.text;
        }
    }
}

}  // namespace
}  // namespace pc
