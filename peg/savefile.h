// SPDX-License-Identifier: MIT
// Saving and loading tarnok's one saved game through the machine's DOS, and the menu's
// messages about it; the bytes themselves are save_format.h's.
#pragma once

#include <string_view>
#include <vector>

#include "peg/board.h"
#include "peg/save_format.h"
#include "peg/tarnok.h"

namespace pc {
class Dos;
}

namespace peg {

// What a save or a load came to: success, and the messages to show, in order,
// each on its row of the menu screen.
struct FileMessage {
    int row;
    std::string_view text;
    bool operator==(const FileMessage&) const = default;
};
struct FileResult {
    bool ok = false;
    std::vector<FileMessage> messages;
};

// Writes the game to save_name, whole or not at all (pc::Dos::create): a failed
// save keeps the previous one. The game is not changed.
FileResult write_save(pc::Dos& dos, const Board& b);
// Reads save_name whole and, only when it passes decode_save, puts it in force.
FileResult read_save(pc::Dos& dos, Board& b);

// The menu's items: the above, with the messages flashed on the menu screen.
bool save_game(Tarnok& g);
bool load_game(Tarnok& g);

}  // namespace peg
