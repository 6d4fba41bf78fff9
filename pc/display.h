// SPDX-License-Identifier: MIT
// The small interface every front end implements.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pc/keyboard.h"
#include "pc/video.h"

namespace pc {

class Display {
public:
    virtual ~Display() = default;
    // Show the screen as the adapter holds it now (cheap when nothing changed).
    virtual void present(const Video& video) = 0;
    // The next input event, waiting at most wait_ms milliseconds (0: do not wait).
    // While waiting the front end keeps the screen shown (cursor blink, resizes).
    virtual std::optional<InputEvent> next_event(const Video& video, int wait_ms) = 0;
    // Whether input comes on its own time, as a person types it (every live front
    // end), or whenever the program looks for it, as from a key script. A machine on
    // a front end of the second kind runs on the virtual clock: its pauses take no time.
    virtual bool real_time() const { return true; }
};

// The headless front end: shows nothing, never has input. The live ones are in
// pc/front/front_ends.h, a library of their own.
std::unique_ptr<Display> make_headless_display();

}  // namespace pc
