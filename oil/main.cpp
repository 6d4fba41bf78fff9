// gusherquest's program entry: the PC machine, then the game on its console.
#include "oil/game.h"
#include "pc/front/front_ends.h"
#include "pc/machine.h"

int main(int argc, char** argv) {
    return pc::run(argc, argv, "gusherquest", pc::open_display, oil::gusherquest_program);
}
