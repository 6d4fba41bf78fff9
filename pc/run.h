// SPDX-License-Identifier: MIT
// The entry every program's main goes through: settings, machine, program, exit status.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/display.h"
#include "pc/machine.h"
#include "pc/settings.h"

namespace pc {

using Program = std::function<void(Machine&, const std::vector<std::string>& args)>;
// Opens the front end the settings ask for; nullptr: headless. Throws SettingError
// when it cannot. The games pass pc::display_opener (pc/front/front_ends.h).
using DisplayOpener = std::function<std::unique_ptr<Display>(const MachineOptions&)>;

// Reads the PC_* settings (pc/settings.h), builds the machine, runs the game and returns
// the exit status (2 with a message on standard error for bad settings).
int run(int argc, char** argv, const std::string& title, const DisplayOpener& open_display, const Program& game);
// The same for a program that runs headless only (tests, benchmarks): it refuses
// PC_DISPLAY=window or terminal.
int run(int argc, char** argv, const std::string& title, const Program& game);

}  // namespace pc
