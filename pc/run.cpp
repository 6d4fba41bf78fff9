// SPDX-License-Identifier: MIT
// A program's run on the machine, from its settings to its exit status and messages.
#include "pc/run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "pc/dump.h"
#include "pc/quoted.h"
#include "pc/write_whole.h"

namespace pc {

namespace {

// A message of the program on standard error; false when it was lost.
bool say(const std::string& title, const std::string& what) {
    // What came from outside (a setting, a path, a script's bytes) may be in it.
    return write_whole(STDERR_FILENO, quoted_text::for_terminal(title + ": " + what) + "\n");
}

std::unique_ptr<Display> headless_only(const MachineOptions& o) {
    if (!o.display.empty() && o.display != "headless") {
        throw SettingError{"PC_DISPLAY=" + o.display + ": this program runs headless only"};
    }
    return nullptr;
}

}  // namespace

int run(int argc, char** argv, const std::string& title, const DisplayOpener& open_display, const Program& game) {
    std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    std::unique_ptr<Machine> machine;
    try {
        MachineOptions options = read_settings(title);
        auto display = open_display(options);
        if (display && !options.trace_path.empty()) {
            throw SettingError{"PC_TRACE=" + options.trace_path + ": a trace is kept only with PC_DISPLAY=headless"};
        }
        machine = std::make_unique<Machine>(std::move(options), std::move(display));
    } catch (const SettingError& e) {
        say(title, e.what());
        return 2;
    } catch (const std::bad_alloc&) {
        say(title, "out of memory");
        return 2;
    }
    int status = 0;
    std::string failure;  // of a dump, or memory
    try {
        try {
            game(*machine, args);
        } catch (const ProgramEnd& end) {
            status = end.status;
        }
        machine->finish();
    } catch (const DumpError& e) {
        failure = e.what();
        status = 2;
    } catch (const std::bad_alloc&) {
        failure = "out of memory";
        status = 2;
    }
    // The program's own output is kept even when a dump fails.
    std::string out = machine->dos.pending_stdout();
    machine.reset();  // gives a terminal back before the program's own output
    // What the program said and could not be written is a failure, as a failed dump is.
    if (!write_whole(STDOUT_FILENO, out)) {
        const int lost = errno;
        status = 2;
        say(title, std::string("cannot write to standard output: ") + std::strerror(lost));
    }
    if (!failure.empty() && !say(title, failure)) status = 2;
    return status;
}

int run(int argc, char** argv, const std::string& title, const Program& game) {
    return run(argc, argv, title, headless_only, game);
}

}  // namespace pc
