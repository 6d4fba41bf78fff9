// SPDX-License-Identifier: MIT
// tarnok's entry: --help and --version, else the PC layer runs the game and returns its exit status.
#include "icons/tarnok_icon.h"
#include "pc/front/front_ends.h"
#include "pc/machine.h"
#include "pc/standard_options.h"
#include "peg/play.h"

namespace {

constexpr const char* usage =
    "usage: tarnok [/C]\n"
    "       tarnok --help | --version\n"
    "Peg solitaire on the 37-hole board, in a window, a terminal or headless.\n"
    "Only the first argument is looked at: when its second character is c or C\n"
    "(/C, -c), the game is shown in text mode even where graphics can be.\n"
    "The PC_* settings of the environment choose the display: see man 6 tarnok.\n";

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = pc::answer_standard_options(argc, argv, {"tarnok", DOSGAMES_VERSION, usage})) return *status;
    return pc::run(argc, argv, "tarnok", pc::display_opener({icons::tarnok_rgba, icons::tarnok_size}),
                   peg::tarnok_program);
}
