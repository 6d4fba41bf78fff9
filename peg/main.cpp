// SPDX-License-Identifier: MIT
// tarnok's entry: the PC layer runs the game and returns its exit status.
#include "icons/tarnok_icon.h"
#include "pc/front/front_ends.h"
#include "pc/machine.h"
#include "peg/play.h"

int main(int argc, char** argv) {
    return pc::run(argc, argv, "tarnok", pc::display_opener({icons::tarnok_rgba, icons::tarnok_size}),
                   peg::tarnok_program);
}
