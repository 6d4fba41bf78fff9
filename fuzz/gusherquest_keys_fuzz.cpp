// Fuzzes the whole of gusherquest from its title with any keys: no fault and no
// run-time error, whatever is typed where.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "oil/console.h"
#include "oil/game.h"
#include "oil/numbers.h"
#include "pc/machine.h"
#include "tests/support/scripted_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const std::uint8_t two_code[] = {75, 77, 72, 80, 71, 79, 82, 83, 73, 81, 59, 68, 0, 255};
    std::string script;
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b >= 0xF2) {
            script += "<scan:" + std::to_string(two_code[b - 0xF2]) + ">";
        } else if (b == 0xF1) {
            script += "<ctrl-break>";
        } else {
            script += "<code:" + std::to_string(b) + ">";
        }
    }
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
