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

std::vector<std::uint8_t> encode_save(const Board& b) {
    std::vector<std::uint8_t> bytes;
    const int count = b.move_count < 0 ? 0 : b.move_count;
    bytes.reserve(save_size_empty + 2 * count);
    bytes.push_back(static_cast<std::uint8_t>(count));
    for (int k = 0; k < count; ++k) {
        bytes.push_back(b.move_list[k].from);
        bytes.push_back(b.move_list[k].to);
    }
    for (int i = 0; i < hole_count; ++i) {
        bytes.push_back(b.cur_board[i]);
        bytes.push_back(b.end_board[i]);
    }
    return bytes;
}

DecodedSave decode_save(std::span<const std::uint8_t> bytes) {
    SaveError error{.size = bytes.size()};
    auto refuse = [&](SaveFault fault) {
        error.fault = fault;
        return error;
    };
    if (bytes.empty()) return refuse(SaveFault::empty);
    const int count = static_cast<std::int8_t>(bytes[0]);
    error.count = count;
    if (count < 0 || count > max_saved_moves) return refuse(SaveFault::bad_count);
    error.expected_size = static_cast<std::size_t>(save_size_empty + 2 * count);
    if (bytes.size() != error.expected_size) return refuse(SaveFault::wrong_size);
    error.expected_size = 0;

    SavedGame saved;
    saved.move_count = static_cast<std::int8_t>(count);
    std::size_t at = 1;
    for (int k = 0; k < count; ++k) {
        const Move mv{bytes[at], bytes[at + 1]};
        at += 2;
        if (!is_hole_number(mv.from) || !is_hole_number(mv.to)) {
            error.jump = k + 1;
            error.from = mv.from;
            error.to = mv.to;
            error.value = is_hole_number(mv.from) ? mv.to : mv.from;
            return refuse(SaveFault::hole_off_board);
        }
        if (!is_jump(mv)) {
            error.jump = k + 1;
            error.from = mv.from;
            error.to = mv.to;
            return refuse(SaveFault::not_a_jump);
        }
        saved.moves[k] = mv;
    }
    int pegs = 0;
    for (int i = 0; i < hole_count; ++i) {
        const std::uint8_t cur = bytes[at++], end = bytes[at++];
        if (cur > 1 || end > 1) {
            error.hole = i + 1;
            error.endgame = cur <= 1;
            error.value = cur > 1 ? cur : end;
            return refuse(SaveFault::bad_board_byte);
        }
        saved.cur_board[i] = cur;
        saved.end_board[i] = end;
        pegs += cur;
    }
    // Jumps are made from a board with an empty hole, and each takes one peg off
    // but leaves the jumping one: a game that played on from such a file would
    // outgrow the count a save holds (with no peg, the standard board that the
    // title then sets up would play on after the loaded jumps).
    if (count > 0 && pegs == 0) return refuse(SaveFault::no_peg);
    if (count > 0 && pegs + count > hole_count - 1) return refuse(SaveFault::too_many_pegs);
    return saved;
}

void install_saved_game(Board& b, const SavedGame& saved) {
    b.move_count = saved.move_count;
    for (int k = 0; k < saved.move_count; ++k) b.move_list[k] = saved.moves[k];
    b.cur_board = saved.cur_board;
    b.end_board = saved.end_board;
}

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
