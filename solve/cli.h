// SPDX-License-Identifier: MIT
// The command line of tarnok-solve, runnable in-process so tests can drive it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace solve {

// Exit statuses: a win exists, no win exists, the input was bad or the run failed (out of
// memory, no thread, its output lost), the run was interrupted.
inline constexpr int status_winnable = 0;
inline constexpr int status_no_win = 1;
inline constexpr int status_bad_input = 2;
inline constexpr int status_interrupted = 130;

struct CliOptions {
    bool show_progress = false;  // a one-line progress display on `err`, for terminals only
};

// Out of memory, an interrupt (see request_stop) or a thread that cannot start end the run
// with a message on `err` and nothing on `out`.
int run_solve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const CliOptions& options = {});

}  // namespace solve
