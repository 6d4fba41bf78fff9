// SPDX-License-Identifier: MIT
// A headless machine typing a key script: the start of every in-process run in the
// tests and the fuzz targets.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "pc/dos.h"
#include "pc/machine.h"

namespace support {

// What a scripted run types, and on what kind of PC.
struct Script {
    explicit Script(std::string keys, pc::AdapterKind adapter = pc::AdapterKind::vga)
        : keys(std::move(keys)), adapter(adapter) {}
    Script& from_tick(std::uint32_t ticks) {
        start_ticks = ticks;
        return *this;
    }
    Script& in_mode(int mode) {
        start_mode = mode;
        return *this;
    }
    Script& dumps(std::string prefix) {
        dump_prefix = std::move(prefix);
        return *this;
    }
    // The machine keeps a pc::ScreenTrace of everything shown (ScriptedMachine::trace).
    Script& traced() {
        keep_trace = true;
        return *this;
    }

    std::string keys;
    pc::AdapterKind adapter;
    std::uint32_t start_ticks = 0;
    int start_mode = -1;      // the video mode the program finds; -1: the adapter's own
    std::string dump_prefix;  // empty: no dumps
    bool keep_trace = false;
};

inline pc::MachineOptions options_of(const Script& script) {
    pc::MachineOptions o;
    o.adapter = script.adapter;
    o.key_script = script.keys;
    o.start_ticks = script.start_ticks;
    o.dump_prefix = script.dump_prefix;
    o.keep_trace = script.keep_trace;
    return o;
}

// Once the script has run out, the next wait for a key ends the program with status 3.
struct ScriptedMachine {
    explicit ScriptedMachine(const Script& script) : machine(options_of(script), nullptr) {
        if (script.start_mode >= 0) machine.video.set_mode(script.start_mode);
    }

    // Runs part of a program until it returns (-1) or the program ends (its status).
    static int status_of(const std::function<void()>& part) {
        try {
            part();
        } catch (const pc::ProgramEnd& end) {
            return end.status;
        }
        return -1;
    }

    // Screen row r (1 to 25) as 80 characters of code page 437; character 0 is a blank.
    std::string row(int r) const {
        std::string s;
        for (int c = 0; c < 80; ++c) {
            const auto ch = machine.video.cell(r - 1, c).ch;
            s += ch == 0 ? ' ' : static_cast<char>(ch);
        }
        return s;
    }

    // The column the cursor stands in, from 1.
    int cursor_col() const { return machine.video.cursor_col() + 1; }

    // The adapter's sixteen palette registers as they are now.
    std::array<int, 16> palette() const {
        std::array<int, 16> values{};
        for (int i = 0; i < 16; ++i) values[i] = machine.video.palette_register(i);
        return values;
    }

    // What the run showed; the script must have asked for it (Script::traced).
    const pc::ScreenTrace& trace() const {
        if (!machine.trace()) throw std::logic_error("this run keeps no trace: ask with Script::traced()");
        return *machine.trace();
    }

    pc::Machine machine;
};

// The text a screen row shows: s and blanks to 80 columns.
inline std::string padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

}  // namespace support
