// SPDX-License-Identifier: MIT
// Hole lists and saved games: what is accepted, and that everything else is refused with a reason.
#include <gtest/gtest.h>

#include "solve/hole_list.h"
#include "solve/save_reader.h"

namespace {

using solve::Bits;

TEST(HoleList, AcceptsNumbersAndRanges) {
    struct Case {
        const char* text;
        Bits board;
    };
    // Hole h is bit h - 1, so "19" gives bit 18 and "37,1" gives bits 36 and 0. Ranges include
    // both ends, the order of items does not matter, and "5-5" is a valid range of one hole.
    const Case cases[] = {
        {"19", Bits{1} << 18},
        {"1-18,20-37", ((Bits{1} << 37) - 1) & ~(Bits{1} << 18)},
        {"37,1", Bits{1} << 36 | 1},
        {"5-5", Bits{1} << 4},
    };
    for (const Case& c : cases) {
        Bits b = 0;
        std::string error;
        EXPECT_TRUE(solve::parse_hole_list(c.text, b, error)) << c.text << ": " << error;
        EXPECT_EQ(b, c.board) << c.text;
    }
}

TEST(HoleList, RefusesBadLists) {
    // Besides stray characters and missing items, this covers holes just outside 1 to 37, a range
    // that runs backwards, a hole named twice (directly, or 4 inside 1-5) and a number too big for
    // 64 bits.
    const char* bad[] = {"",     "0",  "38",  "1-38",  "7-3",
                         "1,,2", "1,", ",1",  "1-",    "a",
                         "1 2",  "-3", "3,3", "1-5,4", "99999999999999999999"};
    for (const char* text : bad) {
        Bits b = 0;
        std::string error;
        EXPECT_FALSE(solve::parse_hole_list(text, b, error)) << "\"" << text << "\" accepted";
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Builds 75 bytes: a jump count of 0, then for each hole a current-board byte and an endgame byte.
// With no jumps stored, hole h has them at 2h - 1 and 2h.
std::vector<unsigned char> standard_save() {
    std::vector<unsigned char> bytes{0};
    for (int h = 1; h <= 37; ++h) {
        bytes.push_back(h == 19 ? 0 : 1);
        bytes.push_back(h == 19 ? 1 : 0);
    }
    return bytes;
}

TEST(SaveFile, ReadsBoardsAndJumps) {
    solve::SavedGame game;
    std::string error;
    ASSERT_TRUE(solve::parse_save_bytes(standard_save(), game, error)) << error;
    EXPECT_EQ(game.cur_board, ((Bits{1} << 37) - 1) & ~(Bits{1} << 18));
    EXPECT_EQ(game.end_board, Bits{1} << 18);
    EXPECT_TRUE(game.moves.empty());

    // After the jump 17 - 19: one pair after the count, and the boards after it.
    std::vector<unsigned char> bytes = standard_save();
    bytes[0] = 1;
    // The inserted pair moves the boards up by two, so hole h's current byte is now at 3 + 2(h -
    // 1): hole 17 is at 35.
    bytes.insert(bytes.begin() + 1, {17, 19});
    bytes[3 + 2 * 16] = 0;  // hole 17 empty
    bytes[3 + 2 * 17] = 0;  // hole 18 empty
    bytes[3 + 2 * 18] = 1;  // hole 19 filled
    ASSERT_TRUE(solve::parse_save_bytes(bytes, game, error)) << error;
    ASSERT_EQ(game.moves.size(), 1u);
    EXPECT_EQ(game.moves[0].from, 17);
    EXPECT_EQ(game.moves[0].to, 19);
    EXPECT_EQ(game.cur_board, ((Bits{1} << 37) - 1) & ~(Bits{1} << 16 | Bits{1} << 17));
}

TEST(SaveFile, RefusesDamagedFiles) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    auto cut = standard_save();
    cut.pop_back();
    cases.push_back({"cut short", cut});
    auto longer = standard_save();
    longer.push_back(0);
    cases.push_back({"one byte too many", longer});
    auto negative = standard_save();
    negative[0] = 0xff;
    cases.push_back({"negative jump count", negative});
    auto many = standard_save();
    many[0] = 36;
    // 72 bytes for 36 pairs keep the length in step with the count, and 1 is a real hole, so
    // neither length nor hole range explains the refusal. Each jump removes a peg, so 36 pegs
    // reach one in 35 jumps.
    many.insert(many.begin() + 1, 72, 1);
    cases.push_back({"36 jumps", many});
    auto bad_move = standard_save();
    bad_move[0] = 1;
    // The pair matches the count of 1, leaving hole 38, one past the last, as the fault.
    bad_move.insert(bad_move.begin() + 1, {17, 38});
    cases.push_back({"hole 38 in a jump", bad_move});
    auto zero_move = standard_save();
    zero_move[0] = 1;
    zero_move.insert(zero_move.begin() + 1, {0, 19});
    cases.push_back({"hole 0 in a jump", zero_move});
    auto bad_board = standard_save();
    // Index 5 is hole 3's current-board byte; index 6, used below, is its endgame byte.
    bad_board[5] = 2;
    cases.push_back({"board byte 2", bad_board});
    auto bad_end = standard_save();
    bad_end[6] = 255;
    cases.push_back({"endgame byte 255", bad_end});
    for (const Case& c : cases) {
        solve::SavedGame game;
        std::string error;
        EXPECT_FALSE(solve::parse_save_bytes(c.bytes, game, error)) << c.what << " accepted";
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
