// SPDX-License-Identifier: MIT
// The terminal front end (ncursesw), as the front-end library opens it.
#pragma once

#include <memory>

#include "pc/display.h"

namespace pc::terminal {

// nullptr unless standard input and output are a terminal. Throws SettingError, saying
// which capability is missing and what to set, for a terminal that cannot show the
// game (TERM=dumb, an unknown TERM).
std::unique_ptr<Display> open();

}  // namespace pc::terminal
