// SPDX-License-Identifier: MIT
// gusherquest's program entry: --help and --version, else the PC machine, then the game on its console.
#include "icons/gusherquest_icon.h"
#include "oil/game.h"
#include "pc/front/front_ends.h"
#include "pc/machine.h"
#include "pc/standard_options.h"

namespace {

constexpr const char* usage =
    "usage: gusherquest\n"
    "       gusherquest --help | --version\n"
    "An oil exploration business game, in a window, a terminal or headless.\n"
    "The game takes no arguments; the PC_* settings of the environment choose\n"
    "the display: see man 6 gusherquest.\n";

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = pc::answer_standard_options(argc, argv, {"gusherquest", DOSGAMES_VERSION, usage}))
        return *status;
    return pc::run(argc, argv, "gusherquest",
                   pc::display_opener({icons::gusherquest_rgba, icons::gusherquest_size}), oil::gusherquest_program);
}
