// SPDX-License-Identifier: MIT
// How messages show what the user typed and how they count things.
#pragma once

#include <cstdint>
#include <string>

namespace solve {

// `text` as a message may show it: bytes outside printable ASCII as \xNN, so that no stray
// byte or terminal control reaches the screen, and anything past the first 64 characters
// cut with "…".
std::string shown(const std::string& text);

// "1 jump", "2 jumps": `n` with `word` (a noun whose plural takes an s).
std::string counted(std::uint64_t n, const std::string& word);

}  // namespace solve
