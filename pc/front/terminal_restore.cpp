// SPDX-License-Identifier: MIT
// The terminal given back on a signal that ends the program, and the resize signal.
#include "pc/front/terminal_restore.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pc::terminal {

RestoreRecord restore_record;

namespace {

// Every signal whose default action ends the process and that a handler can catch.
// (The real-time signals end it too; the C library keeps the first few for itself.)
constexpr std::array<int, 22> fatal_signals = {
    SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,    SIGFPE,  SIGILL,    SIGPIPE, SIGALRM,
    SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS, SIGTRAP, SIGPOLL, SIGSTKFLT, SIGPWR};
struct SavedActions {
    std::array<struct sigaction, fatal_signals.size()> fatal{};
    std::array<struct sigaction, 32> realtime{};  // SIGRTMIN onwards, as many as there are
    struct sigaction winch{};
    struct sigaction tstp{};
};
SavedActions saved_actions;

int realtime_signals() { return std::min<int>(SIGRTMAX - SIGRTMIN + 1, static_cast<int>(saved_actions.realtime.size())); }

void on_fatal_signal(int sig, siginfo_t* info, void*) {
    restore_terminal_now();
    for (std::size_t i = 0; i < fatal_signals.size(); ++i)
        if (fatal_signals[i] == sig) sigaction(sig, &saved_actions.fatal[i], nullptr);
    if (sig >= SIGRTMIN && sig - SIGRTMIN < realtime_signals())
        sigaction(sig, &saved_actions.realtime[static_cast<std::size_t>(sig - SIGRTMIN)], nullptr);
    // A fault happens again when the handler returns, now reaching the handler that was
    // there before (the default, or a sanitizer's, which then sees the real fault);
    // a signal that was sent is sent once more.
    const bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) &&
                       info != nullptr && info->si_code > 0;
    if (!fault) raise(sig);
}

void on_resize_signal(int) {
    const int saved_errno = errno;
    const char byte = 1;
    restore_record.resized = 1;
    [[maybe_unused]] auto n = write(restore_record.resize_pipe[1], &byte, 1);
    errno = saved_errno;
}

}  // namespace

void restore_terminal_now() {
    if (!restore_record.active) return;
    restore_record.active = 0;
    if (restore_record.reset_length > 0) {
        [[maybe_unused]] auto n =
            write(STDOUT_FILENO, restore_record.reset_bytes.data(), restore_record.reset_length);
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &restore_record.saved_mode);
}

void keep_signal_actions() {
    for (std::size_t i = 0; i < fatal_signals.size(); ++i)
        sigaction(fatal_signals[i], nullptr, &saved_actions.fatal[i]);
    for (int i = 0; i < realtime_signals(); ++i)
        sigaction(SIGRTMIN + i, nullptr, &saved_actions.realtime[static_cast<std::size_t>(i)]);
    sigaction(SIGWINCH, nullptr, &saved_actions.winch);
    sigaction(SIGTSTP, nullptr, &saved_actions.tstp);
}

void catch_signals() {
    struct sigaction fatal {};
    fatal.sa_sigaction = on_fatal_signal;
    fatal.sa_flags = SA_SIGINFO;
    sigemptyset(&fatal.sa_mask);
    // A signal the program was started ignoring (nohup, a shell's background job)
    // stays ignored: it would not have ended the program.
    auto catch_signal = [&fatal](int sig, const struct sigaction& before) {
        if (before.sa_handler != SIG_IGN || (before.sa_flags & SA_SIGINFO) != 0) sigaction(sig, &fatal, nullptr);
    };
    for (std::size_t i = 0; i < fatal_signals.size(); ++i) catch_signal(fatal_signals[i], saved_actions.fatal[i]);
    for (int i = 0; i < realtime_signals(); ++i)
        catch_signal(SIGRTMIN + i, saved_actions.realtime[static_cast<std::size_t>(i)]);

    struct sigaction winch {};
    winch.sa_handler = on_resize_signal;
    sigemptyset(&winch.sa_mask);
    winch.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &winch, nullptr);
}

void put_back_signal_actions() {
    for (std::size_t i = 0; i < fatal_signals.size(); ++i)
        sigaction(fatal_signals[i], &saved_actions.fatal[i], nullptr);
    for (int i = 0; i < realtime_signals(); ++i)
        sigaction(SIGRTMIN + i, &saved_actions.realtime[static_cast<std::size_t>(i)], nullptr);
    sigaction(SIGWINCH, &saved_actions.winch, nullptr);
    sigaction(SIGTSTP, &saved_actions.tstp, nullptr);
}

}  // namespace pc::terminal
