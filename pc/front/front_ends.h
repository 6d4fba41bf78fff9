// SPDX-License-Identifier: MIT
// The live front ends by name, and the choice among them that a game's settings make.
// Only the games link this; everything else runs headless and links no SDL or curses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pc/display.h"
#include "pc/front/front_end_list.h"
#include "pc/run.h"

namespace pc {

// A program's icon for its window: size x size pixels of red, green, blue, alpha.
struct Icon {
    const std::uint8_t* rgba = nullptr;
    int size = 0;
};

// Each front end of the list: open gives nullptr when it cannot open here, and throws
// SettingError saying why when it is there but cannot be used (a terminal whose
// description cannot place the cursor); automatic
// says whether the automatic choice tries it.
#define PC_FRONT_END_DECLARE(name, open, settings, automatic, refusal)       \
    std::unique_ptr<Display> open(const MachineOptions& options, Icon icon); \
    bool automatic(const MachineOptions& options);
PC_FRONT_ENDS(PC_FRONT_END_DECLARE)
#undef PC_FRONT_END_DECLARE

// A factory returns nullptr when its kind cannot be opened here.
std::unique_ptr<Display> make_window_display(const std::string& title, Icon icon = {});
std::unique_ptr<Display> make_terminal_display();

// The front end options.display names, or, when it is empty, the first of the list
// whose automatic choice takes it and that opens: a window when there is a graphical
// session, else the terminal when standard input and output are one, else headless
// when there is a key script to play. nullptr means headless. Throws SettingError
// when the front end named cannot be opened, or when none is named and there is
// nowhere to show the game.
std::unique_ptr<Display> open_display(const MachineOptions& options, Icon icon = {});

// open_display with the program's icon for a window, for pc::run.
inline DisplayOpener display_opener(Icon icon) {
    return [icon](const MachineOptions& options) { return open_display(options, icon); };
}

}  // namespace pc
