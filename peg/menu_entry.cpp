// Placeholders for the title screen and the main menu, until the menus land.
#include "peg/menu_entry.h"

namespace peg {

void show_title(Tarnok&) {}

bool title_key(Tarnok&) { return false; }

int main_menu(Tarnok&) { return 0; }

}  // namespace peg
