// SPDX-License-Identifier: MIT
// Fuzzes tarnok's save-file loader on bytes and on a file: whatever it accepts is
// a game the program could have written, reloads to itself and plays on safely.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "peg/board.h"
#include "peg/savefile.h"
#include "tests/support/own_folder.h"

namespace {

bool same_game(const peg::Board& a, const peg::Board& b) {
    if (a.move_count != b.move_count || a.cur_board != b.cur_board || a.end_board != b.end_board) return false;
    for (int k = 0; k < a.move_count; ++k) {
        if (a.move_list[k].from != b.move_list[k].from || a.move_list[k].to != b.move_list[k].to) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto saved = peg::decode_save(bytes);

    if (saved) {
        // Accepted: exactly the file a save of that game writes, within the limits
        // the game loop relies on.
        peg::Board g;
        peg::install_saved_game(g, *saved);
        if (g.move_count < 0 || g.move_count > peg::max_saved_moves) std::abort();
        const std::vector<std::uint8_t> again = peg::encode_save(g);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
        for (int i = 0; i < peg::hole_count; ++i) {
            if (g.cur_board[i] > 1 || g.end_board[i] > 1) std::abort();
        }
        // Every jump left from here must keep move_count in range.
        if (peg::peg_count(g.cur_board) + g.move_count > peg::hole_count) std::abort();
    }

    // The same bytes through the file, for one input in eight (files are slow):
    // the load agrees with the decoder, and a refused file changes nothing.
    if ((size + (size ? data[size - 1] : 0)) % 8 != 0) return 0;
    const support::OwnFolder folder(support::OwnFolder::temporary("fuzz-save"), support::OwnFolder::Contents::kept);
    if (FILE* f = std::fopen(std::string{peg::save_name}.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        std::abort();
    }
    pc::Dos dos;
    peg::Board g;
    peg::set_standard_board(g);
    const peg::Board before = g;
    const peg::FileResult r = peg::read_save(dos, g);
    if (r.ok != saved.has_value()) std::abort();
    if (r.ok) {
        peg::Board want;
        want.move_list = before.move_list;
        peg::install_saved_game(want, *saved);
        if (!same_game(g, want)) std::abort();
    } else if (!same_game(g, before)) {
        std::abort();
    }
    return 0;
}
