// SPDX-License-Identifier: MIT
// tarnok's entry in the browser: as the native one, with the running game registered so
// that the page's questions (web_exports.h) are answered from it.
#include <string>
#include <vector>

#include "icons/tarnok_icon.h"
#include "pc/front/front_ends.h"
#include "pc/machine.h"
#include "peg/play.h"
#include "peg/web_exports.h"

namespace {

[[noreturn]] void web_tarnok_program(pc::Machine& machine, const std::vector<std::string>& args) {
    peg::Tarnok g(machine);
    const peg::AnsweringPage answering(g);
    peg::run_tarnok(g, args);
}

}  // namespace

int main(int argc, char** argv) {
    return pc::run(argc, argv, "tarnok", pc::display_opener({icons::tarnok_rgba, icons::tarnok_size}),
                   web_tarnok_program);
}
