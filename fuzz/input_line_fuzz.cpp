// SPDX-License-Identifier: MIT
// Fuzzes line input: any keys give a first field that holds only printable
// characters, no comma and no leading blank, and row 25 stays untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "oil/console.h"
#include "pc/machine.h"
#include "tests/support/scripted_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t two_code[] = {75, 77, 72, 80, 71, 79, 82, 83, 73, 81, 59, 68};
    std::string script;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b >= 0xF0) {
            script += "<scan:" + std::to_string(two_code[(b - 0xF0) % sizeof two_code]) + ">";
        } else {
            script += "<code:" + std::to_string(b) + ">";
        }
    }
    support::ScriptedMachine run{support::Script(script)};
    oil::Console console(run.machine);
    console.set_screen_mode(oil::text_mode);
    try {
        for (int i = 0; i < 1000; ++i) {
            const std::string field = console.input_line(i % 2 ? "LOCATION " : "");
            if (field.size() > 255) std::abort();
            for (std::size_t k = 0; k < field.size(); ++k) {
                const unsigned char c = static_cast<unsigned char>(field[k]);
                if (c < 32 || c > 126 || c == ',') std::abort();
            }
            if (!field.empty() && (field[0] == ' ' || field[0] == '\t')) std::abort();
        }
    } catch (const pc::ProgramEnd&) {
        // the keys ran out
    } catch (const oil::RuntimeError&) {
        // Ctrl-Break and the like end the program through the error path
    }
    for (int col = 0; col < 80; ++col) {
        if (run.machine.video.cell(24, col).ch != ' ') std::abort();
    }
    return 0;
}
