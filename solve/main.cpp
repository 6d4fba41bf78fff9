// SPDX-License-Identifier: MIT
// tarnok-solve: decides whether a board of tarnok can still be won, and shows how.
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <sstream>

#include "solve/cli.h"
#include "solve/run_control.h"

namespace {

// The first Ctrl-C asks the search to stop, which it does within moments; a second one ends
// the program at once.
extern "C" void on_interrupt(int) {
    if (solve::stop_requested()) _exit(solve::status_interrupted);
    solve::request_stop();
}

// Writes all of `text` to standard output; false with errno set when it cannot.
bool write_all(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    // Each thread's own malloc arena would reserve 64 MiB of address space, which counts
    // against a limit on it (ulimit -v) though the levels' large arrays never come from there.
    mallopt(M_ARENA_MAX, 2);
    // Under such a limit, one arena and small thread stacks leave more of it for the search.
    solve::reserve_little_address_space();
    // The slices of a level are large arrays that come and go: always mapped on their own, so
    // that memory given back goes back to the system and the cap holds for what is resident.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // A closed pipe on standard output is a failed write, reported like any other.
    signal(SIGPIPE, SIG_IGN);

    solve::CliOptions options;
    // The progress line goes to the terminal only, never into a file or a pipe.
    options.show_progress = isatty(STDERR_FILENO) != 0;
    std::ostringstream out;
    int status = solve::status_bad_input;
    try {
        status = solve::run_solve(args, out, std::cerr, options);
    } catch (const std::bad_alloc&) {
        std::cerr << "tarnok-solve: out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << "tarnok-solve: " << e.what() << '\n';
    }
    // A lost answer is a failure, never a success: a full disk, a closed standard output.
    if (!write_all(out.str())) {
        std::cerr << "tarnok-solve: cannot write to standard output: " << std::strerror(errno) << '\n';
        status = solve::status_bad_input;
    }
    if (!std::cerr.flush()) status = solve::status_bad_input;
    return status;
}
