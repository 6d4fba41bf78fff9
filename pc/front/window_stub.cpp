// Placeholder until the window front end is built: it can never be opened.
#include "pc/display.h"

namespace pc {
std::unique_ptr<Display> make_window_display(const std::string&) { return nullptr; }
}  // namespace pc
