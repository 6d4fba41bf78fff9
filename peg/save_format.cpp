// SPDX-License-Identifier: MIT
// The save's byte layout and the checks a file must pass before it becomes a game.
#include "peg/save_format.h"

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

}  // namespace peg
