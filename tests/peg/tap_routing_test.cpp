// SPDX-License-Identifier: MIT
// The keys the browser types for a tarnok hint's jump and for a tap: typed into the game,
// they make that jump (whatever the pointer and selection were), and none are given where
// the game would not make it.
#include <gtest/gtest.h>

#include "peg/tap_routing.h"
#include "tarnok_runs.h"

namespace peg {
namespace {

using testing::from_title;
using testing::Session;

// Keys as the routing spells them, as a key script.
std::string script_of(const std::string& keys) {
    std::string s;
    for (const char k : keys)
        s += k == 'U' ? "<up>" : k == 'D' ? "<down>" : k == 'L' ? "<left>" : k == 'R' ? "<right>" : "<ret>";
    return s;
}

TEST(TapRouting, ArrowsTakeTheShortestWayRoundTheBoard) {
    struct Case {
        int from, to;
        const char* keys;
    };
    // 16 and 22 end row 4 (the pointer wraps round), 1 and 35 head and foot column 3.
    for (const Case& c : {Case{19, 19, ""}, Case{19, 20, "R"}, Case{16, 22, "L"}, Case{1, 35, "U"}, Case{19, 12, "U"}})
        EXPECT_EQ(arrows_between(c.from, c.to), c.keys) << c.from << " to " << c.to;
    EXPECT_EQ(arrows_between(0, 19), "");
    EXPECT_EQ(arrows_between(19, 38), "");
}

TEST(TapRouting, TheKeysOfAJumpMakeItFromAnyPointerAndSelection) {
    struct Case {
        const char* what;
        std::string before;  // keys typed on the standard board before the hint's keys
        int from, to;
    };
    const Case cases[] = {
        {"pointer on the centre, nothing selected", "", 17, 19},
        {"pointer elsewhere", "<up><up><right>", 21, 19},
        {"the jumping peg already selected", "<down><down><ret>", 32, 19},
        {"another peg selected", "<left><ret>", 6, 19},
    };
    for (const Case& c : cases) {
        Session before(from_title(c.before));
        before.run({});
        const std::string keys = keys_for_jump(before.g, c.from, c.to);
        ASSERT_FALSE(keys.empty()) << c.what;
        Session after(from_title(c.before + script_of(keys)));
        after.run({});
        const Board& b = after.g.board;
        ASSERT_EQ(b.move_count, 1) << c.what << ": keys " << keys;
        EXPECT_EQ(b.move_list[0].from, c.from) << c.what;
        EXPECT_EQ(b.move_list[0].to, c.to) << c.what;
        EXPECT_FALSE(after.g.view.selected) << c.what;
    }
}

TEST(TapRouting, NoKeysWhereTheGameWouldNotJump) {
    Session s(from_title(""));
    s.run({});
    ASSERT_TRUE(s.g.view.waiting_at_pointer);
    EXPECT_EQ(keys_for_jump(s.g, 19, 17), "") << "from an empty hole";
    EXPECT_EQ(keys_for_jump(s.g, 5, 19), "") << "not a jump";
    EXPECT_EQ(keys_for_jump(s.g, 0, 19), "") << "no hole";
    s.g.view.editing = true;
    EXPECT_EQ(keys_for_jump(s.g, 17, 19), "") << "in the editor";
    s.g.view.editing = false;
    s.g.view.waiting_at_pointer = false;
    EXPECT_EQ(keys_for_jump(s.g, 17, 19), "") << "not waiting for a key";
}

}  // namespace
}  // namespace peg
