// SPDX-License-Identifier: MIT
// Fuzzes the whole of gusherquest from its title with any key script: no fault
// and no run-time error, whatever is typed where.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/lenient_script.h"
#include "oil/console.h"
#include "oil/game.h"
#include "oil/numbers.h"
#include "pc/machine.h"
#include "tests/support/scripted_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The rest is a key script (see lenient_key_script), so that seeds can be
    // whole games and the dictionary (fuzz/keys.dict) the keys and tokens.
    const std::string script = fuzz::lenient_key_script(
        std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    // The first byte: the adapter, and the clock that seeds the prospect.
    support::ScriptedMachine run(support::Script(script, data[0] & 1 ? pc::AdapterKind::ega : pc::AdapterKind::vga)
                                     .from_tick(static_cast<std::uint32_t>(data[0]) * 6151));
    try {
        oil::gusherquest_program(run.machine, {});
    } catch (const pc::ProgramEnd& end) {
        if (end.status != 0 && end.status != 3) std::abort();  // 3: the keys ran out
    }
    // The game is meant to raise no run-time error; the program reports one on
    // standard output before it ends.
    if (run.machine.dos.pending_stdout().find(" at pgm-ctr:") != std::string::npos) std::abort();
    return 0;
}
