// SPDX-License-Identifier: MIT
// gusherquest run headless only, for the pictures made at build time (icons, screenshot):
// the game without its live front ends, so that the program itself can build those pictures in.
#include "oil/game.h"
#include "pc/run.h"

int main(int argc, char** argv) { return pc::run(argc, argv, "gusherquest", oil::gusherquest_program); }
