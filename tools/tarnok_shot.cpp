// SPDX-License-Identifier: MIT
// tarnok run headless only, for the pictures made at build time (icons, screenshot): the
// game without its live front ends, so that the program itself can build those pictures in.
#include "pc/run.h"
#include "peg/play.h"

int main(int argc, char** argv) { return pc::run(argc, argv, "tarnok", peg::tarnok_program); }
