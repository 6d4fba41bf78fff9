// SPDX-License-Identifier: MIT
// Fuzzes the replies gusherquest reads through input_line when drilling: the
// location (letter and row) and the completion question. Any keys give a
// location inside the grid or a refusal, and the completion is declined exactly
// when the reply's first field starts with N, with the money moved accordingly.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "oil/console.h"
#include "oil/game.h"
#include "oil/numbers.h"
#include "oil/string_ops.h"
#include "oil/wells.h"
#include "pc/machine.h"
#include "tests/support/scripted_machine.h"

namespace {

// What input_line makes of the keys typed up to Enter: printable characters up
// to 255, Backspace and Left arrow take one back, Esc clears, others are ignored;
// the first field skips leading blanks and ends at a comma.
std::string typed_field(const std::string& keys) {
    std::string line;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(keys[i]);
        if (c == 0) {
            if (i + 1 < keys.size() && static_cast<unsigned char>(keys[i + 1]) == 75 && !line.empty()) line.pop_back();
            ++i;
        } else if (c == 8) {
            if (!line.empty()) line.pop_back();
        } else if (c == 27) {
            line.clear();
        } else if (c >= 32 && c <= 126 && line.size() < 255) {
            line += static_cast<char>(c);
        }
    }
    std::size_t start = line.find_first_not_of(" \t\n");
    if (start == std::string::npos) return "";
    line = line.substr(start);
    return line.substr(0, line.find(','));
}

std::string script_of(const std::string& keys) {
    std::string script;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(keys[i]);
        if (c == 0 && i + 1 < keys.size()) {
            script += "<scan:" + std::to_string(static_cast<unsigned char>(keys[++i])) + ">";
        } else {
            script += "<code:" + std::to_string(c) + ">";
        }
    }
    return script + "<code:13>";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks the question; the rest are the keys before Enter
    // (a zero byte and the next one make a two-code key).
    const bool completion = data[0] & 1;
    std::string keys(reinterpret_cast<const char*>(data + 1), size - 1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == 13) keys[i] = 'x';  // Enter only at the end
        if (keys[i] == 0 && i + 1 < keys.size() && keys[i + 1] == 0) keys[i + 1] = 75;
    }
    if (!keys.empty() && keys.back() == 0) keys.pop_back();
    const std::string field = typed_field(keys);

    support::ScriptedMachine run{support::Script(script_of(keys))};
    oil::Console console(run.machine);
    console.set_screen_mode(oil::text_mode);
    try {
        if (!completion) {
            const std::string reply = console.input_line("LOCATION ");
            if (reply != field) std::abort();
            const oil::Location at = oil::read_location(reply);
            if (reply.empty() != (at.answer == oil::LocationAnswer::empty)) std::abort();
            if (at.answer == oil::LocationAnswer::accepted) {
                if (at.row < 1 || at.row > 16 || at.column < 0 || at.column > 16) std::abort();
                const char letter = static_cast<char>(reply[0] & ~0x20);
                if (reply[0] < 'A' || letter != 'A' + at.column) std::abort();
            } else if (at.answer == oil::LocationAnswer::refused) {
                const unsigned char first = static_cast<unsigned char>(reply[0]);
                const bool letter_ok = (first >= 'A' && first <= 'Q') || (first >= 'a' && first <= 'q');
                if (letter_ok) {
                    const double row = std::nearbyint(oil::number_of(oil::upper_case(reply.substr(1))));
                    if (row >= 1 && row <= 16) std::abort();
                }
            }
        } else {
            oil::Game game(console);
            game.balance = 3000000;
            game.drilling_cost = 240000;
            game.total_monthly_income = 50000;
            game.total_monthly_expense = 12000;
            game.well.well_depth = -8000;
            game.well.oil_rate = 120;
            game.well.gas_rate = 3000;
            game.well.water_rate = 15;
            const float expense_before = game.total_monthly_expense;
            oil::complete_well(game);
            const bool declined = !field.empty() && (field[0] == 'N' || field[0] == 'n');
            if (declined) {
                const float want = static_cast<float>(3000000.0 - 12000 - 240000 + 50000);
                if (game.balance != want || game.total_monthly_expense != expense_before) std::abort();
            } else if (game.total_monthly_expense == expense_before) {
                std::abort();  // a completed well joins the totals
            }
        }
    } catch (const pc::ProgramEnd&) {
        std::abort();  // every reply ends at its Enter
    } catch (const oil::RuntimeError&) {
        std::abort();  // no reply is a run-time error
    }
    return 0;
}
