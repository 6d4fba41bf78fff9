// SPDX-License-Identifier: MIT
// The window front end (SDL2) as the front-end list opens it: an opening with a clock, a
// scaling and an icon.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pc/display.h"
#include "pc/front/cursor.h"
#include "pc/front/window_scale.h"
#include "pc/render.h"
#include "pc/video.h"

namespace pc::window {

// The cursor's lines and blink are shared with the browser's front end.
using pc::blink_phase_ms;
using pc::cursor_lines;
using pc::CursorLines;

// How long a note (a screenshot's file name) stays in the title.
inline constexpr int title_note_ms = 3000;

// Milliseconds since SDL started: the clock the program gives the window.
std::uint64_t real_clock_ms();

struct Options {
    // The window's clock, in milliseconds from some fixed start, for the cursor's blink,
    // the frame interval and the title's notes: the program passes real_clock_ms, a
    // test a clock it moves itself.
    std::function<std::uint64_t()> now_ms = real_clock_ms;
    Scale scale = Scale::sharp;
    // For tests: scale as on a graphics card (render-target texture, linear filter) also
    // with SDL's software renderer, which otherwise gets the picture scaled here.
    bool scale_on_gpu = false;
    // The window's icon: icon_size x icon_size pixels of red, green, blue, alpha
    // from the top row down; none when empty.
    const std::uint8_t* icon_rgba = nullptr;
    int icon_size = 0;
};

// The window front end.
class WindowDisplay : public Display {
public:
    // nullptr when no window can be opened here.
    static std::unique_ptr<WindowDisplay> open(const std::string& title, Options options);

    // Whether SDL shows it nowhere (its dummy or offscreen driver): for the choice of a
    // front end that is no display.
    virtual bool offscreen() const = 0;
    // For tests: draws the frame present() would show for this screen and reads it back
    // from the renderer (output size, RGB), without showing it.
    virtual RgbImage read_back(const Video& video) = 0;
    // For tests: how many frames have been shown so far.
    virtual int frames_shown() const = 0;
};

}  // namespace pc::window
