// Placeholder until the terminal front end is built: it can never be opened.
#include "pc/display.h"

namespace pc {
std::unique_ptr<Display> make_terminal_display() { return nullptr; }
}  // namespace pc
