// SPDX-License-Identifier: MIT
// The whole PC a game runs on: adapter, drawing library, keyboard, clock, DOS, and
// the front end that shows it. One instance per program run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/display.h"
#include "pc/dos.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/screen_trace.h"
#include "pc/video.h"

namespace pc {

class KeyScript;
class Dumper;

struct MachineOptions {
    AdapterKind adapter = AdapterKind::vga;
    std::string display = "headless";      // window, terminal, headless; empty: the first that opens
    std::optional<std::string> key_script;  // the key script's text; none: keys from the front end
    std::string dump_prefix;                // empty: no dumps
    // A headless run keeps a ScreenTrace of what it showed when asked; with a
    // trace path (PC_TRACE) its listing is written there at the end.
    bool keep_trace = false;
    std::string trace_path;
    std::uint32_t start_ticks = 0;
    std::string title = "pc";
};

class Machine {
public:
    // Builds the machine with the given front end (nullptr: headless). Throws
    // std::runtime_error for a script that does not parse.
    Machine(MachineOptions options, std::unique_ptr<Display> display);
    ~Machine();

    Video video;
    Graphics graphics;
    Dos dos;

    // INT 16h AH=01h: is a key waiting? Finding none advances a virtual clock.
    bool key_waiting();
    // INT 16h AH=00h: waits for a key and takes it.
    Key read_key();
    // DOS-style one code at a time: a two-code key gives 0, then its scan code.
    int read_code();
    // True once after Ctrl-Break was pressed. The break also leaves a 0000 key in
    // the queue, as the BIOS does, so that a program waiting for a key wakes up.
    bool take_break();

    // INT 1Ah AH=00h: ticks since midnight. Reading a virtual clock advances it.
    std::uint32_t ticks() { return clock_.is_virtual() ? clock_.read() : real_ticks(); }
    std::uint16_t ticks16() { return static_cast<std::uint16_t>(ticks()); }

    // Writes the final dump (if dumps were asked for) and shows the last screen.
    void finish();

    // What was shown so far, for a headless run that keeps it; else nullptr.
    const ScreenTrace* trace() const { return trace_.get(); }

    [[noreturn]] void exit(int status) { dos.exit(status); }

private:
    bool fetch(bool wait);  // fills the queue; true when a key is there
    void handle(const InputEvent& ev);
    // On the real clock keys come on their own time, as the keyboard's interrupt
    // brought them: each look at the keyboard or the clock takes every event the
    // front end holds, and the buffer drops the keys that do not fit. On a virtual
    // clock the front end types as the program asks, one event a look, as a
    // script does.
    void take_arrived_input();
    std::uint32_t real_ticks();  // sleeps until the count moves when the program watches it

    Clock clock_;
    KeyQueue queue_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<KeyScript> script_;
    std::unique_ptr<Dumper> dumper_;
    std::unique_ptr<ScreenTrace> trace_;
    std::string trace_path_;
    std::optional<std::uint8_t> pending_scan_;
    bool break_ = false;
    std::uint32_t last_tick_read_ = 0xFFFFFFFF;
    int start_mode_ = 3;
    bool live_ = false;
    bool keys_arrive_live_ = false;
    int idle_polls_ = 0;
    bool clock_read_since_poll_ = false;
};

// How long an empty keyboard test of a live program sleeps (at most; input wakes
// it), after empty_polls empty tests in a row, with or without a clock read since
// the last one.
int idle_nap_ms(int empty_polls, bool clock_watched);

}  // namespace pc
