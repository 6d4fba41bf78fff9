// SPDX-License-Identifier: MIT
// The one UTF-8 reader that key scripts, the window's text input and the terminal's
// bytes share: whole characters, broken ones, and ones a later read may finish.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pc/font.h"

namespace pc {
namespace {

TEST(FirstUtf8Char, WholeBrokenAndUnfinished) {
    using K = Utf8Char::Kind;
    struct Case {
        std::string_view bytes;
        K kind;
        char32_t code_point;
        std::size_t length;
    };
    const Case cases[] = {
        {"a", K::whole, U'a', 1},
        {"\x7F", K::whole, 0x7F, 1},
        {"\xC3\xA9z", K::whole, U'é', 2},            // only the first character
        {"\xC2\x80", K::whole, 0x80, 2},             // the smallest two-byte one
        {"\xE2\x96\x88", K::whole, U'█', 3},
        {"\xF0\x9F\x98\x80", K::whole, 0x1F600, 4},
        {"\xF4\x8F\xBF\xBF", K::whole, 0x10FFFF, 4},  // the last code point
        {"\x80", K::broken, 0, 1},                  // a continuation byte alone
        {"\xBF\xBF", K::broken, 0, 1},
        {"\xC0\xAF", K::broken, 0, 1},              // overlong '/'
        {"\xC1\x81", K::broken, 0, 1},              // overlong 'A'
        {"\xF5\x80\x80\x80", K::broken, 0, 1},       // past U+10FFFF
        {"\xFF", K::broken, 0, 1},
        {"\xC3(", K::broken, 0, 1},                 // the next byte does not continue it
        {"\xE2\x96z", K::broken, 0, 1},
        {"\xF0\x9F\x98\xC3", K::broken, 0, 1},
        {"\xC3", K::unfinished, 0, 1},
        {"\xE2\x96", K::unfinished, 0, 1},
        {"\xF0\x9F\x98", K::unfinished, 0, 1},
    };
    for (const Case& c : cases) {
        const Utf8Char got = first_utf8_char(c.bytes);
        std::string hex;
        for (unsigned char b : c.bytes) hex += std::to_string(b) + " ";
        EXPECT_EQ(got.kind, c.kind) << hex;
        EXPECT_EQ(got.length, c.length) << hex;
        if (c.kind == K::whole) {
            EXPECT_EQ(got.code_point, c.code_point) << hex;
        }
    }
}

TEST(DecodeUtf8, SkipsWhatIsNoWholeCharacterAndRoundTripsAppend) {
    EXPECT_EQ(decode_utf8("a\xC3\xA9\x80" "b\xE2\x96(c\xE2\x96"), U"aéb(c");
    std::string text;
    for (char32_t cp : {U'A', U'é', U'█', char32_t{0x1F600}}) append_utf8(text, cp);
    EXPECT_EQ(decode_utf8(text), (std::u32string{U'A', U'é', U'█', 0x1F600}));
}

}  // namespace
}  // namespace pc
