// SPDX-License-Identifier: MIT
// Outside bytes (a script's text, a path) as a message may show them on a terminal: a small
// library that the machine and tarnok-solve both link.
#pragma once

#include <string>
#include <string_view>

namespace quoted_text {

// text with every byte outside printable ASCII as \xNN, so that no control byte or
// escape sequence from a file reaches the terminal the message is read on.
std::string for_terminal(std::string_view text);

}  // namespace quoted_text
