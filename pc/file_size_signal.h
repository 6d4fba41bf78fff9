// A scope in which a write past the file-size limit fails instead of ending the program.
#pragma once

#include <csignal>

namespace pc {

// While it is in force, a write past the file-size limit (RLIMIT_FSIZE) fails with
// EFBIG instead of ending the program with SIGXFSZ, so the writer can report it.
// The previous handling of the signal (a front end's own) is back afterwards.
class IgnoreFileSizeSignal {
public:
    IgnoreFileSizeSignal() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &previous_);
    }
    ~IgnoreFileSizeSignal() { ::sigaction(SIGXFSZ, &previous_, nullptr); }
    IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
    IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

private:
    struct sigaction previous_ {};
};

}  // namespace pc
