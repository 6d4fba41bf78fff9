// What the window front end's tests see of it: picture placement, cursor lines,
// and an opening that accepts SDL's offscreen drivers and a test clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pc/display.h"
#include "pc/front/cursor.h"
#include "pc/render.h"
#include "pc/video.h"

namespace pc::window {

// Where the picture goes in the renderer's output, in output pixels.
struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Placement&) const = default;
};

// The picture (src_w x src_h pixels) shown as on a 4:3 monitor inside an output of
// out_w x out_h pixels: the largest whole multiple of its height that fits, its width
// made 4/3 of that height; when not even one multiple fits, the largest 4:3 picture
// that does. Centred, the rest is black bars.
Placement place_picture(int out_w, int out_h, int src_w, int src_h);

// The cursor's lines and blink are shared with the browser's front end.
using pc::blink_phase_ms;
using pc::cursor_lines;
using pc::CursorLines;

// How long a note (a screenshot's file name) stays in the title.
inline constexpr int title_note_ms = 3000;

struct Options {
    // SDL's dummy and offscreen drivers count as "no display" for the factory;
    // tests open them on purpose.
    bool allow_offscreen = false;
    // Milliseconds from some fixed start; tests drive the blink with their own.
    std::function<std::uint64_t()> now_ms;
};

// The window front end with what tests need to look at it.
class WindowDisplay : public Display {
public:
    // nullptr when no window can be opened here.
    static std::unique_ptr<WindowDisplay> open(const std::string& title, Options options);

    // Draws the frame present() would show for this screen and reads it back from
    // the renderer (output size, RGB), without showing it.
    virtual RgbImage read_back(const Video& video) = 0;
    // Resizes the window (in window coordinates).
    virtual void resize(int w, int h) = 0;
    virtual std::string title() const = 0;
    // How many frames have been shown so far.
    virtual int frames_shown() const = 0;
};

}  // namespace pc::window
