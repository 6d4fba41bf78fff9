// SPDX-License-Identifier: MIT
// Letter keys matched in either case.
#pragma once

namespace peg {

// A key's letter in upper case; anything else, such as the scan code of a
// two-code key, passes as it is.
constexpr int upper(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

}  // namespace peg
