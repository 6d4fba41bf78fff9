// SPDX-License-Identifier: MIT
// Terminal bytes to PC keys: escape sequences, plain and UTF-8 characters, Esc alone.
#include "pc/front/escape_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pc {
namespace {

// Events written as text for readable failures: "k:13" one-code, "x:72" two-code,
// "break", "quit".
std::vector<std::string> drain(EscapeDecoder& d) {
    std::vector<std::string> out;
    while (auto ev = d.take()) {
        if (ev->kind == InputEvent::Kind::ctrl_break) out.push_back("break");
        else if (ev->kind == InputEvent::Kind::quit) out.push_back("quit");
        else if (ev->key.two_code()) out.push_back("x:" + std::to_string(ev->key.scan));
        else out.push_back("k:" + std::to_string(ev->key.code));
    }
    return out;
}

std::vector<std::string> decode(const std::string& bytes) {
    EscapeDecoder d;
    d.feed(bytes);
    return drain(d);
}

TEST(EscapeDecoder, SequencesOfCommonTerminalsGiveTwoCodeKeys) {
    struct Case { const char* bytes; int scan; };
    const Case cases[] = {
        // cursor keys, normal and application mode, and with modifiers (taken plain)
        {"\x1b[A", 72}, {"\x1b[B", 80}, {"\x1b[C", 77}, {"\x1b[D", 75},
        {"\x1bOA", 72}, {"\x1bOB", 80}, {"\x1bOC", 77}, {"\x1bOD", 75}, {"\x1b[1;5C", 77},
        // Home and End in xterm, tmux, rxvt and the Linux console forms
        {"\x1b[H", 71}, {"\x1bOH", 71}, {"\x1b[1~", 71}, {"\x1b[7~", 71},
        {"\x1b[F", 79}, {"\x1bOF", 79}, {"\x1b[4~", 79}, {"\x1b[8~", 79},
        {"\x1b[2~", 82}, {"\x1b[3~", 83}, {"\x1b[5~", 73}, {"\x1b[6~", 81}, {"\x1b[5;2~", 73},
        // F1-F10: xterm, rxvt/PuTTY and the Linux console
        {"\x1bOP", 59}, {"\x1bOQ", 60}, {"\x1bOR", 61}, {"\x1bOS", 62},
        {"\x1b[11~", 59}, {"\x1b[14~", 62}, {"\x1b[[A", 59}, {"\x1b[[E", 63},
        {"\x1b[15~", 63}, {"\x1b[17~", 64}, {"\x1b[18~", 65}, {"\x1b[19~", 66},
        {"\x1b[20~", 67}, {"\x1b[21~", 68}, {"\x1b[23~", 133}, {"\x1b[24~", 134},
        // Shift+F1-F10 as xterm and tmux send them, old xterm, the Linux console
        {"\x1b[1;2P", 84}, {"\x1b[1;2Q", 85}, {"\x1b[1;2R", 86}, {"\x1b[1;2S", 87},
        {"\x1b[15;2~", 88}, {"\x1b[17;2~", 89}, {"\x1b[18;2~", 90}, {"\x1b[19;2~", 91},
        {"\x1b[20;2~", 92}, {"\x1b[21;2~", 93}, {"\x1bO2P", 84}, {"\x1b[25~", 84}, {"\x1b[34~", 91},
        // Ctrl and Alt function keys, Shift+Tab
        {"\x1b[1;5P", 94}, {"\x1b[21;5~", 103}, {"\x1b[1;3P", 104}, {"\x1b[21;3~", 113},
        {"\x1b[Z", 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.bytes), std::vector<std::string>{"x:" + std::to_string(c.scan)})
            << "sequence ESC" << (c.bytes + 1);
    }
}

TEST(EscapeDecoder, PlainBytesAndUtf8GiveOneCodeKeys) {
    EXPECT_EQ(decode("aZ 9\r\t\x08"),
              (std::vector<std::string>{"k:97", "k:90", "k:32", "k:57", "k:13", "k:9", "k:8"}));
    // Backspace as most terminals send it, LF as Enter, Ctrl+@ as the BIOS gives it
    EXPECT_EQ(decode("\x7f\n"), (std::vector<std::string>{"k:8", "k:13"}));
    EXPECT_EQ(decode(std::string("\0", 1)), std::vector<std::string>{"x:3"});
    EXPECT_EQ(decode("\x03q"), (std::vector<std::string>{"break", "k:113"})) << "Ctrl+C";
    // keypad in application mode
    EXPECT_EQ(decode("\x1bOM\x1bOp\x1bOy\x1bOk"),
              (std::vector<std::string>{"k:13", "k:48", "k:57", "k:43"}));
    // UTF-8 through code page 437; characters it lacks and broken bytes are dropped
    EXPECT_EQ(decode("\xc3\xa9\xc3\xbc\xe2\x96\x88"),
              (std::vector<std::string>{"k:130", "k:129", "k:219"}));
    EXPECT_EQ(decode("\xe4\xb8\xad" "a\xff" "b\xc3" "c"),
              (std::vector<std::string>{"k:97", "k:98", "k:99"}));
}

TEST(EscapeDecoder, LoneEscWaitsForTheDelayAndSplitInputIsJoined) {
    EscapeDecoder d;
    d.feed("\x1b");
    EXPECT_TRUE(d.pending());
    EXPECT_TRUE(drain(d).empty()) << "a lone Esc waits: more of a sequence may follow";
    d.flush();
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(drain(d), std::vector<std::string>{"k:27"});

    // a sequence cut across reads, and a UTF-8 character too
    for (const char* part : {"\x1b", "[", "1", ";2", "P", "\xc3", "\xa9"}) d.feed(part);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(drain(d), (std::vector<std::string>{"x:84", "k:130"}));

    // Esc followed at once by a key that starts no sequence, and Esc Esc
    EXPECT_EQ(decode("\x1bx"), (std::vector<std::string>{"k:27", "k:120"}));
    EXPECT_EQ(decode("\x1b\x1b[A"), (std::vector<std::string>{"k:27", "x:72"}));

    // Esc then [ typed quickly: both keys when nothing more comes
    d.feed("\x1b[");
    d.flush();
    EXPECT_EQ(drain(d), (std::vector<std::string>{"k:27", "k:91"}));
}

TEST(EscapeDecoder, UnknownOrBrokenSequencesAreDroppedWithoutEatingKeys) {
    // terminal reports and sequences we never asked for
    EXPECT_EQ(decode("\x1b[?1;2ca"), std::vector<std::string>{"k:97"});
    EXPECT_EQ(decode("\x1b[200~b"), std::vector<std::string>{"k:98"});
    EXPECT_EQ(decode("\x1b[99~\x1b[Yc"), std::vector<std::string>{"k:99"});
    // a sequence broken off by a control byte or by the next sequence
    EXPECT_EQ(decode("\x1b[1\r"), std::vector<std::string>{"k:13"});
    EXPECT_EQ(decode("\x1b[1\x1b[B"), std::vector<std::string>{"x:80"});
    // endless parameter bytes do not swallow the keyboard
    EXPECT_EQ(decode("\x1b[" + std::string(100, '1') + "~d"), (std::vector<std::string>{"k:100"}));
    EscapeDecoder noise;
    noise.feed("\x1b[" + std::string(1000, ';'));
    EXPECT_FALSE(noise.pending()) << "an endless sequence is not kept";
    noise.feed("f");
    EXPECT_EQ(drain(noise), std::vector<std::string>{"k:102"});
    // an unfinished sequence at the end of the delay is dropped
    EscapeDecoder d;
    d.feed("\x1b[1;");
    EXPECT_TRUE(d.pending());
    d.flush();
    d.feed("e");
    EXPECT_EQ(drain(d), std::vector<std::string>{"k:101"});
}

}  // namespace
}  // namespace pc
