// The keys tarnok reads by code, and letter keys matched in either case.
#pragma once

#include "pc/keyboard.h"

namespace peg {

inline constexpr int key_return = pc::key::enter, key_esc = pc::key::escape, key_space = pc::key::space;

// A key's letter in upper case; anything else, such as the scan code of a
// two-code key, passes as it is.
constexpr int upper(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

}  // namespace peg
