// SPDX-License-Identifier: MIT
// PC keys from SDL key presses: one table from SDL scan codes to what a PC keyboard
// gives for each shift state.
#pragma once

#include <SDL2/SDL.h>

#include "pc/keyboard.h"

namespace pc::window {

// What one SDL key press gives the program.
struct KeyPress {
    enum class Kind {
        nothing,     // no PC key (and any text input it brings is dropped)
        text,        // the character arrives as SDL text input, which applies the
                     // keyboard layout, Shift and Caps Lock
        key,         // the key below
        ctrl_break,  // Ctrl+Break or Ctrl+C
    } kind = Kind::nothing;
    Key key{};
};

KeyPress translate_key(SDL_Scancode scancode, Uint16 mods);

}  // namespace pc::window
