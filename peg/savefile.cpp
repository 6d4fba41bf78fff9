// SPDX-License-Identifier: MIT
// Saving and loading "tarnok.sav" through the machine's DOS, and the menu's messages about it.
#include "peg/savefile.h"

#include <string>

#include "pc/machine.h"
#include "peg/screen.h"

namespace peg {

FileResult write_save(pc::Dos& dos, const Board& g) {
    // The file is put in place whole at the close, or not at all.
    const int handle = dos.create(std::string{save_name});
    if (handle < 0) return {false, {{16, "Save error!"}, {17, "Check your drive."}}};
    const std::vector<std::uint8_t> bytes = encode_save(g);
    dos.write(handle, bytes);  // a write that fails makes the close fail
    if (!dos.close(handle)) return {false, {{16, "Close error."}}};
    return {true, {{16, "Saved"}}};
}

FileResult read_save(pc::Dos& dos, Board& g) {
    const int handle = dos.open_read(std::string{save_name});
    if (handle < 0) return {false, {{16, "Load error!"}, {17, "No save file in this directory."}}};
    // One byte more than the longest file, so that a longer one is seen as such.
    std::array<std::uint8_t, save_size_empty + 2 * max_saved_moves + 1> buffer{};
    const long got = dos.read(handle, buffer);
    std::optional<SavedGame> saved;
    if (got >= 0) {
        const DecodedSave decoded = decode_save(std::span(buffer).first(static_cast<std::size_t>(got)));
        if (decoded) saved = *decoded;
    }
    const bool closed = dos.close(handle);
    if (!saved) {
        FileResult refused{false, {{16, "File error!"}}};
        if (!closed) refused.messages.push_back({16, "Close error."});
        return refused;
    }
    install_saved_game(g, *saved);
    return {true, {{16, closed ? "Loaded" : "Close error."}}};
}

namespace {

bool show(Tarnok& g, const FileResult& result) {
    for (const FileMessage& m : result.messages) flash_message(g, 0, m.row, m.text);
    return result.ok;
}

}  // namespace

bool save_game(Tarnok& g) { return show(g, write_save(g.machine.dos, g.board)); }

bool load_game(Tarnok& g) { return show(g, read_save(g.machine.dos, g.board)); }

}  // namespace peg
