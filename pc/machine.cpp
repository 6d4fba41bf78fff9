// SPDX-License-Identifier: MIT
// The machine: wires the keyboard and clock to a key script or a live front end.
#include "pc/machine.h"



#include "pc/dump.h"
#include "pc/front/key_script.h"

namespace pc {

Machine::Machine(MachineOptions options, std::unique_ptr<Display> display)
    : video(options.adapter),
      graphics(video),
      clock_(display && display->real_time() && !options.key_script ? Clock::real_clock()
                                                                     : Clock::virtual_clock(options.start_ticks)),
      display_(std::move(display)),
      start_mode_(video.mode()) {
    live_ = display_ != nullptr;
    keys_arrive_live_ = live_ && !clock_.is_virtual();
    if (!display_) display_ = make_headless_display();
    // A headless run without a script has no keys at all: its script is empty.
    if (options.key_script || !live_) {
        // The script's text is moved, not copied: it may be large.
        script_ = std::make_unique<KeyScript>(std::move(options.key_script).value_or(""));
    }
    if (!options.dump_prefix.empty()) dumper_ = std::make_unique<Dumper>(options.dump_prefix);
    if (!live_ && (options.keep_trace || !options.trace_path.empty())) {
        trace_ = std::make_unique<ScreenTrace>(clock_);
        trace_path_ = std::move(options.trace_path);
        video.record_to(trace_.get());
    }
}

Machine::~Machine() = default;

void Machine::handle(const InputEvent& ev) {
    switch (ev.kind) {
        case InputEvent::Kind::key: queue_.push(ev.key); break;  // dropped when full
        case InputEvent::Kind::ctrl_break:
            // As the BIOS does: the flag, the buffer emptied, and a 0000 key so that
            // a waiting read wakes.
            break_ = true;
            queue_.clear();
            queue_.push(Key{0, 0});
            break;
        case InputEvent::Kind::quit:
            // Closing the window ends the program as its own way out would.
            video.set_mode(start_mode_);
            dos.exit(0);
    }
}

void Machine::take_arrived_input() {
    if (!keys_arrive_live_) return;
    // Bounded, so that a front end that never runs dry cannot hold the program here.
    for (int i = 0; i < 256; ++i) {
        const auto ev = display_->next_event(video, 0);
        if (!ev) return;
        handle(*ev);
    }
}

bool Machine::fetch(bool wait) {
    take_arrived_input();
    if (!queue_.empty()) return true;
    display_->present(video);
    if (script_) {
        if (live_) {
            // Keep a live front end responsive; only its quit request counts.
            while (auto ev = display_->next_event(video, 0)) {
                if (ev->kind == InputEvent::Kind::quit) handle(*ev);
            }
        }
        for (;;) {
            if (script_->waits_left > 0) {
                // The whole wait passes at once: the clock skips ahead by the ticks
                // its empty tests would have moved it, however long it is. A test
                // finds no key (the caller counts its tick); a blocking read goes on.
                clock_.advance(static_cast<std::uint32_t>(script_->waits_left - (wait ? 0 : 1)));
                script_->waits_left = 0;
                if (!wait) return false;
                continue;
            }
            if (script_->done()) dos.exit(3);
            const ScriptItem item = script_->current();
            script_->next();
            switch (item.kind) {
                case ScriptItem::Kind::key: queue_.push(item.key); return true;
                case ScriptItem::Kind::ctrl_break: handle(InputEvent{InputEvent::Kind::ctrl_break, {}}); return true;
                case ScriptItem::Kind::wait: script_->waits_left = item.count; break;
                case ScriptItem::Kind::dump:
                    if (dumper_) dumper_->numbered(video);
                    break;
            }
        }
    }
    if (!wait) {
        // A program polling in a loop gets a short, growing nap on each empty test,
        // so that it does not spin a core; the front end wakes at once when input
        // arrives. While the program also reads the clock, the nap stays within
        // about one tick, so that its pauses keep time. A program that only tests
        // the keyboard sees nothing of the time between its tests: its naps go on
        // growing to half a second, and an idle game wakes twice a second.
        const bool clock_watched = clock_read_since_poll_;
        clock_read_since_poll_ = false;
        if (auto ev = display_->next_event(video, idle_nap_ms(idle_polls_, clock_watched))) {
            idle_polls_ = 0;
            handle(*ev);
            take_arrived_input();
        } else {
            ++idle_polls_;
        }
        return !queue_.empty();
    }
    idle_polls_ = 0;
    while (queue_.empty()) {
        if (auto ev = display_->next_event(video, 500)) handle(*ev);
    }
    return true;
}

int idle_nap_ms(int empty_polls, bool clock_watched) {
    constexpr int tick_ms = 55, longest_ms = 500;
    if (empty_polls < 4) return 0;
    if (empty_polls <= tick_ms || clock_watched) return std::min(empty_polls, tick_ms);
    return std::min(tick_ms << std::min(empty_polls - tick_ms, 4), longest_ms);
}

bool Machine::key_waiting() {
    if (pending_scan_) return true;
    if (fetch(false)) return true;
    clock_.advance();
    return false;
}

Key Machine::read_key() {
    if (pending_scan_) {
        // The second half of a two-code key that read_code has not handed out yet.
        const Key k = Key::extended(*pending_scan_);
        pending_scan_.reset();
        return k;
    }
    fetch(true);
    const Key k = *queue_.pop();
    if (trace_) trace_->key(k);
    return k;
}

int Machine::read_code() {
    if (pending_scan_) {
        const int s = *pending_scan_;
        pending_scan_.reset();
        return s;
    }
    fetch(true);
    const Key k = *queue_.pop();
    if (trace_) trace_->key(k);
    if (k.two_code()) pending_scan_ = k.scan;
    return k.code;
}

bool Machine::take_break() {
    const bool b = break_;
    break_ = false;
    return b;
}

std::uint32_t Machine::real_ticks() {
    clock_read_since_poll_ = true;
    std::uint32_t now = clock_.read();
    if (now == last_tick_read_) {
        // The program is watching the clock: sleep until it moves, still taking keys.
        display_->present(video);
        if (auto ev = display_->next_event(video, clock_.ms_to_next_tick())) handle(*ev);
        take_arrived_input();
        now = clock_.read();
    }
    last_tick_read_ = now;
    return now;
}

void Machine::finish() {
    display_->present(video);
    if (dumper_) dumper_->last(video);
    if (trace_ && !trace_path_.empty()) write_trace(*trace_, trace_path_);
}

}  // namespace pc
