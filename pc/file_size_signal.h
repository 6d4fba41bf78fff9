// SPDX-License-Identifier: MIT
// Scopes in which a signal is ignored, so that a write past the file-size limit or
// into a closed pipe fails instead of ending the program.
#pragma once

#include <csignal>

namespace pc {

// A signal ignored while the object lives; the previous handling of it (a front
// end's own) is back afterwards.
class IgnoreSignal {
public:
    explicit IgnoreSignal(int signal) : signal_(signal) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(signal_, &ignore, &previous_);
    }
    ~IgnoreSignal() { ::sigaction(signal_, &previous_, nullptr); }
    IgnoreSignal(const IgnoreSignal&) = delete;
    IgnoreSignal& operator=(const IgnoreSignal&) = delete;

private:
    int signal_;
    struct sigaction previous_ {};
};

// While it is in force, a write past the file-size limit (RLIMIT_FSIZE) fails with
// EFBIG instead of ending the program with SIGXFSZ, so the writer can report it.
struct IgnoreFileSizeSignal : IgnoreSignal {
    IgnoreFileSizeSignal() : IgnoreSignal(SIGXFSZ) {}
};

}  // namespace pc
