// SPDX-License-Identifier: MIT
// gusherquest's program entry: the PC machine, then the game on its console.
#include "icons/gusherquest_icon.h"
#include "oil/game.h"
#include "pc/front/front_ends.h"
#include "pc/machine.h"

int main(int argc, char** argv) {
    return pc::run(argc, argv, "gusherquest",
                   pc::display_opener({icons::gusherquest_rgba, icons::gusherquest_size}), oil::gusherquest_program);
}
