// The keys tarnok reads by code, and letter keys matched in either case.
#pragma once

namespace peg {

inline constexpr int key_return = 13, key_esc = 27, key_space = 32;

// A key's letter in upper case; anything else, such as the scan code of a
// two-code key, passes as it is.
constexpr int upper(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

}  // namespace peg
