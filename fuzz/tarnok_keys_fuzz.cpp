// SPDX-License-Identifier: MIT
// Fuzzes the whole of tarnok from its title screen with any key script: no fault,
// and the game's state within its bounds when the keys run out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/lenient_script.h"
#include "peg/play.h"
#include "tests/support/own_folder.h"
#include "tests/support/scripted_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The rest is a key script (see lenient_key_script), so that seeds can be
    // whole games and the dictionary (fuzz/keys.dict) the keys and tokens.
    const std::string script = fuzz::lenient_key_script(
        std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    // The first byte: the adapter, and text (/C) but for one value in eight, since
    // graphics screens cost far more to draw.
    static const pc::AdapterKind adapters[] = {pc::AdapterKind::vga, pc::AdapterKind::ega, pc::AdapterKind::cga,
                                               pc::AdapterKind::vga};
    support::ScriptedMachine run(support::Script(script, adapters[(data[0] >> 3) & 3]));
    peg::Tarnok g(run.machine);
    const support::OwnFolder folder(support::OwnFolder::temporary("fuzz-tarnok"), support::OwnFolder::Contents::kept);
    try {
        peg::run_tarnok(g, data[0] % 8 == 1 ? std::vector<std::string>{} : std::vector<std::string>{"/C"});
    } catch (const pc::ProgramEnd& end) {
        if (end.status != 0 && end.status != 3) std::abort();  // 3: the keys ran out
    }
    if (g.board.move_count < 0 || g.board.move_count > 35) std::abort();
    for (int i = 0; i < peg::hole_count; ++i) {
        if (g.board.cur_board[i] > 1 || g.board.end_board[i] > 1) std::abort();
    }
    return 0;
}
