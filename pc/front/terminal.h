// SPDX-License-Identifier: MIT
// The terminal front end (ncursesw), as the front-end library opens it.
#pragma once

#include <memory>

#include "pc/display.h"

namespace pc::terminal {

// nullptr unless standard input and output are a terminal.
std::unique_ptr<Display> open();

}  // namespace pc::terminal
