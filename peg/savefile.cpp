// Saving and loading "tarnok.sav": its byte layout, the checks a file must pass
// before it replaces the game in memory, and the menu's messages about it.
#include "peg/savefile.h"

#include <string>

#include "pc/machine.h"
#include "peg/screen.h"

namespace peg {

namespace {

// A jump goes two holes along a row or a column over a hole between them.
bool is_jump(const Move& mv) {
    return is_hole_number(mv.from) && is_hole_number(mv.to) && jump_between(mv.from, mv.to).over != 0;
}

}  // namespace

std::vector<std::uint8_t> encode_save(const Tarnok& g) {
    std::vector<std::uint8_t> bytes;
    const int count = g.move_count < 0 ? 0 : g.move_count;
    bytes.reserve(save_size_empty + 2 * count);
    bytes.push_back(static_cast<std::uint8_t>(count));
    for (int k = 0; k < count; ++k) {
        bytes.push_back(g.move_list[k].from);
        bytes.push_back(g.move_list[k].to);
    }
    for (int i = 0; i < hole_count; ++i) {
        bytes.push_back(g.cur_board[i]);
        bytes.push_back(g.end_board[i]);
    }
    return bytes;
}

std::optional<SavedGame> decode_save(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    const int count = static_cast<std::int8_t>(bytes[0]);
    if (count < 0 || count > max_saved_moves) return std::nullopt;
    if (bytes.size() != static_cast<std::size_t>(save_size_empty + 2 * count)) return std::nullopt;

    SavedGame saved;
    saved.move_count = static_cast<std::int8_t>(count);
    std::size_t at = 1;
    for (int k = 0; k < count; ++k) {
        const Move mv{bytes[at], bytes[at + 1]};
        at += 2;
        if (!is_jump(mv)) return std::nullopt;
        saved.moves[k] = mv;
    }
    int pegs = 0;
    for (int i = 0; i < hole_count; ++i) {
        const std::uint8_t cur = bytes[at++], end = bytes[at++];
        if (cur > 1 || end > 1) return std::nullopt;
        saved.cur_board[i] = cur;
        saved.end_board[i] = end;
        pegs += cur;
    }
    // Jumps are made from a board with an empty hole, and each takes one peg off
    // but leaves the jumping one: a game that played on from such a file would
    // outgrow the count a save holds (with no peg, the standard board that the
    // title then sets up would play on after the loaded jumps).
    if (count > 0 && (pegs == 0 || pegs + count > hole_count - 1)) return std::nullopt;
    return saved;
}

void install_saved_game(Tarnok& g, const SavedGame& saved) {
    g.move_count = saved.move_count;
    for (int k = 0; k < saved.move_count; ++k) g.move_list[k] = saved.moves[k];
    g.cur_board = saved.cur_board;
    g.end_board = saved.end_board;
}

FileResult write_save(pc::Dos& dos, const Tarnok& g) {
    const std::string temp{save_temp_name};
    const int handle = dos.create(temp);
    if (handle < 0) return {false, {{16, "Save error!"}, {17, "Check your drive."}}};
    const std::vector<std::uint8_t> bytes = encode_save(g);
    const bool written = dos.write(handle, bytes) == static_cast<long>(bytes.size());
    const bool closed = dos.close(handle);
    if (!written || !closed) {
        dos.remove(temp);
        return {false, {{16, "Close error."}}};
    }
    if (!dos.rename(temp, std::string{save_name})) {
        dos.remove(temp);
        return {false, {{16, "Save error!"}, {17, "Check your drive."}}};
    }
    return {true, {{16, "Saved"}}};
}

FileResult read_save(pc::Dos& dos, Tarnok& g) {
    const int handle = dos.open_read(std::string{save_name});
    if (handle < 0) return {false, {{16, "Load error!"}, {17, "No save file in this directory."}}};
    // One byte more than the longest file, so that a longer one is seen as such.
    std::array<std::uint8_t, save_size_empty + 2 * max_saved_moves + 1> buffer{};
    const long got = dos.read(handle, buffer);
    const std::optional<SavedGame> saved =
        got < 0 ? std::nullopt : decode_save(std::span(buffer).first(static_cast<std::size_t>(got)));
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

bool save_game(Tarnok& g) { return show(g, write_save(g.machine->dos, g)); }

bool load_game(Tarnok& g) { return show(g, read_save(g.machine->dos, g)); }

}  // namespace peg
