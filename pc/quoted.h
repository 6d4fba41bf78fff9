// SPDX-License-Identifier: MIT
// Outside bytes (a script's text, a path) as a message may show them on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// text with every byte outside printable ASCII as \xNN, so that no control byte or
// escape sequence from a file reaches the terminal the message is read on.
std::string quoted_for_terminal(std::string_view text);

}  // namespace pc
