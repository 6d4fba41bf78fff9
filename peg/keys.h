// SPDX-License-Identifier: MIT
// Letter keys matched in either case, and the two-code keys that such a match lets in.
#pragma once

#include <string_view>

#include "pc/keyboard.h"

namespace peg {

// A key's letter in upper case; anything else, such as the scan code of a
// two-code key, passes as it is.
constexpr int upper(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

// True when `stated` names, in the order of pc::letter_scans and each followed by ", " but
// the last, every two-code key whose scan code upper() turns into `letter`: the keys that
// pick a menu row of that letter too where the menu matches a two-code key's scan code as
// it matches letters ("End, Alt+F8" for 'O'; "" for none).
constexpr bool names_its_two_code_keys(char letter, std::string_view stated) {
    bool first = true;
    for (const pc::NamedScan& k : pc::letter_scans) {
        if (upper(k.scan) != letter) continue;
        if (!first) {
            if (!stated.starts_with(", ")) return false;
            stated.remove_prefix(2);
        }
        if (!stated.starts_with(k.name)) return false;
        stated.remove_prefix(k.name.size());
        first = false;
    }
    return stated.empty();
}

}  // namespace peg
