// SPDX-License-Identifier: MIT
// The terminal given back however the program ends (its end, a signal that ends it),
// and the resize signal's wake-up: the one record the signal handlers read.
#pragma once

#include <termios.h>

#include <array>
#include <csignal>
#include <cstddef>

namespace pc::terminal {

// What a signal handler needs to give the terminal back. A handler has no other way
// to reach the display, so this one record lives at file scope; it is filled while
// a display is open and only read (with async-signal-safe calls) by the handlers.
struct RestoreRecord {
    volatile std::sig_atomic_t active = 0;
    termios saved_mode{};
    std::array<char, 256> reset_bytes{};  // leave the alternate screen, show the cursor
    std::size_t reset_length = 0;
    int resize_pipe[2] = {-1, -1};           // the resize handler wakes a waiting poll()
    volatile std::sig_atomic_t resized = 0;  // and tells present() without a system call
};
extern RestoreRecord restore_record;

// Writes the reset bytes and puts the saved terminal mode back, once; safe in a
// signal handler.
void restore_terminal_now();

// The signal actions as they are now, before ncurses adds its own.
void keep_signal_actions();
// Every signal that would end the program gives the terminal back first; a resize
// writes to the resize pipe.
void catch_signals();
// The actions keep_signal_actions found.
void put_back_signal_actions();

}  // namespace pc::terminal
