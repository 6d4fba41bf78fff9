// tarnok's entry: the PC layer runs the game and returns its exit status.
#include "pc/front/front_ends.h"
#include "pc/machine.h"
#include "peg/play.h"

int main(int argc, char** argv) {
    return pc::run(argc, argv, "tarnok", pc::open_display, [](pc::Machine& m, const std::vector<std::string>& args) {
        peg::Tarnok g(m);
        peg::run_tarnok(g, args);
    });
}
