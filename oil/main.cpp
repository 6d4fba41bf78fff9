// gusherquest's program entry: the PC machine, then the game on its console.
#include "oil/console.h"
#include "pc/machine.h"

int main(int argc, char** argv) {
    return pc::run(argc, argv, "gusherquest", [](pc::Machine& machine, const std::vector<std::string>&) {
        oil::run_program(machine, [](oil::Console& console) {
            console.set_screen_mode(oil::text_mode);
            console.print_text("GUSHERQUEST");
            console.end_line();
        });
    });
}
