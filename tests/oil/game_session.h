// A game of gusherquest on a headless machine typing from a key script, for the tests.
#pragma once

#include <functional>
#include <string>

#include "oil/console.h"
#include "oil/game.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace oil::testing {

inline pc::MachineOptions session_options(const std::string& keys, pc::AdapterKind adapter,
                                          std::uint32_t start_ticks) {
    pc::MachineOptions o;
    o.adapter = adapter;
    o.key_script = keys;
    o.start_ticks = start_ticks;
    return o;
}

inline pc::Machine& with_start_mode(pc::Machine& machine, int mode) {
    if (mode >= 0) machine.video.set_mode(mode);
    return machine;
}

struct Session {
    // start_mode: the video mode the program finds (-1: the machine's own).
    explicit Session(const std::string& keys, pc::AdapterKind adapter = pc::AdapterKind::vga,
                     int start_mode = -1, std::uint32_t start_ticks = 1000)
        : machine(session_options(keys, adapter, start_ticks), nullptr),
          console(with_start_mode(machine, start_mode)),
          game(console) {}

    // Runs part of the game until the program ends (0: by the game, 3: the key
    // script ran out) or, returning -1, until the part returns.
    int play(const std::function<void(Game&)>& part) {
        try {
            part(game);
        } catch (const pc::ProgramEnd& end) {
            return end.status;
        }
        return -1;
    }

    // Screen row r (1 to 25) as text, 80 characters; attribute (colour) of a cell.
    std::string row(int r) const {
        std::string s;
        for (int c = 0; c < 80; ++c) {
            const auto ch = machine.video.cell(r - 1, c).ch;
            s += ch == 0 ? ' ' : static_cast<char>(ch);
        }
        return s;
    }
    int colour_at(int r, int c) const { return machine.video.cell(r - 1, c - 1).attr; }
    int pixel(int x, int y) const { return machine.video.pixel(x, y); }

    pc::Machine machine;
    Console console;
    Game game;
};

inline std::string padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

}  // namespace oil::testing
