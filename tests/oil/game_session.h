// SPDX-License-Identifier: MIT
// A game of gusherquest on a headless machine typing from a key script, for the tests.
#pragma once

#include <functional>
#include <string>

#include "oil/console.h"
#include "oil/game.h"
#include "tests/support/scripted_machine.h"

namespace oil::testing {

struct Session : support::ScriptedMachine {
    // start_mode: the video mode the program finds (-1: the machine's own).
    explicit Session(const std::string& keys, pc::AdapterKind adapter = pc::AdapterKind::vga,
                     int start_mode = -1, std::uint32_t start_ticks = 1000)
        : ScriptedMachine(support::Script(keys, adapter).from_tick(start_ticks).in_mode(start_mode)),
          console(machine),
          game(console) {}

    // Runs part of the game until the program ends (0: by the game, 3: the key
    // script ran out) or, returning -1, until the part returns.
    int play(const std::function<void(Game&)>& part) {
        return status_of([&] { part(game); });
    }

    // The attribute (colour) of a cell, rows and columns from 1; a pixel.
    int colour_at(int r, int c) const { return machine.video.cell(r - 1, c - 1).attr; }
    int pixel(int x, int y) const { return machine.video.pixel(x, y); }

    Console console;
    Game game;
};

using support::padded;

}  // namespace oil::testing
