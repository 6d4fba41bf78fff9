// SPDX-License-Identifier: MIT
// The browser front end: the screen on the page's canvas, keys from the page.
#pragma once

#include <memory>

#include "pc/display.h"

namespace pc {

// The front end of the page the program runs in (pc/front/web/pc.js). The games reach
// it through open_display (pc/front/front_ends.h), which in the browser build opens this.
std::unique_ptr<Display> make_web_display();

}  // namespace pc
