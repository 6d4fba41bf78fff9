// SPDX-License-Identifier: MIT
// The bytes of tarnok's one saved game, "tarnok.sav": what they hold, how a game becomes
// them and how they are checked before they become a game again. Nothing here touches a file
// or a screen, so that any program can read a save the way the game does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "peg/board.h"

namespace peg {

// Found in any case, as DOS finds it ("TARNOK.SAV" too: dos_names::host_name, which the
// game's DOS layer and tarnok-solve both ask); made in this one.
inline constexpr std::string_view save_name = "tarnok.sav";

// Every jump takes a peg off a board of at most 36 pegs that can jump at all.
inline constexpr int max_saved_moves = 35;
inline constexpr int save_size_empty = 1 + 2 * hole_count;  // 75 bytes, no jumps

// What a save file holds: the jumps so far and both boards.
struct SavedGame {
    std::int8_t move_count = 0;
    std::array<Move, max_saved_moves> moves{};
    std::array<std::uint8_t, hole_count> cur_board{};
    std::array<std::uint8_t, hole_count> end_board{};
};

// The file's bytes for the game on board b: the count, the first move_count jumps as
// (from, to) hole numbers, then one (cur_board, end_board) pair per hole.
std::vector<std::uint8_t> encode_save(const Board& b);

// Why bytes are not a file this program writes. Each fault names the first place
// it was found at; the fields it does not use stay 0.
enum class SaveFault : std::uint8_t {
    empty,           // not even the count byte
    bad_count,       // count (signed) is outside 0 to 35
    wrong_size,      // size bytes where a game of count jumps takes expected_size
    hole_off_board,  // jump number `jump` (`from`, `to`) names hole `value`, not 1 to 37
    not_a_jump,      // jump number `jump`, from hole `from` to `to`, is no jump
    bad_board_byte,  // hole `hole` holds `value` on the current board, or the endgame one
    too_many_pegs,   // count jumps cannot leave the pegs of the current board
    no_peg,          // count jumps and no peg left on the current board
};

struct SaveError {
    SaveFault fault = SaveFault::empty;
    int count = 0;         // the count byte, as a signed value
    std::size_t size = 0;  // the file's size in bytes
    std::size_t expected_size = 0;
    int jump = 0;          // 1 for the first jump
    int from = 0, to = 0;  // the jump's two bytes
    int hole = 0;          // hole number 1 to 37
    bool endgame = false;  // the endgame board rather than the current one
    int value = 0;         // the byte found
    bool operator==(const SaveError&) const = default;
};

// The game in a file's bytes, or why they are not a file this program writes.
// Shaped as std::expected<SavedGame, SaveError>, so that callers test and take
// it like an optional.
class DecodedSave {
public:
    DecodedSave(const SavedGame& game) : game_(game) {}     // NOLINT: implicit, as expected's
    DecodedSave(const SaveError& error) : error_(error) {}  // NOLINT
    bool has_value() const { return game_.has_value(); }
    explicit operator bool() const { return has_value(); }
    const SavedGame& operator*() const { return *game_; }
    const SavedGame* operator->() const { return &*game_; }
    const SavedGame& value() const { return game_.value(); }
    // Meaningful only when there is no game.
    const SaveError& error() const { return error_; }

private:
    std::optional<SavedGame> game_;
    SaveError error_{};
};

// Refuses a wrong length, a count outside 0 to 35, a move that is no jump between
// holes, board bytes other than 0 and 1, and more jumps than the pegs allow.
DecodedSave decode_save(std::span<const std::uint8_t> bytes);

// Puts a loaded game in force; move_list entries past its count keep what they held.
void install_saved_game(Board& b, const SavedGame& saved);

}  // namespace peg
