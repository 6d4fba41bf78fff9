// SPDX-License-Identifier: MIT
// The window's picture scaling, free of SDL: where the picture goes in the window and
// how each window pixel is made from the emulated screen's pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace pc::window {

// How the picture is scaled to the window.
enum class Scale {
    // Whole steps with nearest-neighbour, then linear filtering to the exact 4:3
    // picture that fills the window: every column and line stays, every stroke has
    // the same weight.
    sharp,
    // Nearest-neighbour alone: the largest whole multiple of the height that fits, the
    // width stretched to 4:3 (some columns doubled, none dropped once the picture is at
    // least as wide as the screen).
    nearest,
};

// Where the picture goes in the renderer's output, in output pixels.
struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Placement&) const = default;
};

// The largest picture shown, in output pixels: a 5K monitor's height in 4:3. The
// picture's buffers cost about their size; in a larger output (an 8K monitor, a window
// stretched to 32767 x 32767) the picture is placed at this size, as the terminal
// shows the game at most so many cells wide.
inline constexpr int largest_picture_w = 3840, largest_picture_h = 2880;

// The picture (src_w x src_h pixels) shown as on a 4:3 monitor inside an output of
// out_w x out_h pixels, centred, the rest black bars. Sharp: the largest 4:3 picture
// that fits. Nearest: the largest whole multiple of the height that fits, its width
// made 4/3 of that height; when not even one multiple fits, the largest 4:3 picture.
// Either way it fits in largest_picture_w x largest_picture_h.
Placement place_picture(int out_w, int out_h, int src_w, int src_h, Scale scale = Scale::sharp);

// The whole step of the nearest-neighbour prescale along one axis: the largest that
// does not take src_len past out_len (at least 1).
int prescale_step(int out_len, int src_len);

// One output pixel along an axis: a blend of source pixels a and a + 1 (b), weight
// of b out of 256; a == b for an output pixel inside one source pixel.
struct Tap {
    int a = 0, b = 0;
    int weight = 0;
    bool operator==(const Tap&) const = default;
};

// The taps of every output pixel of an axis src_len long shown out_len long. Sharp:
// the source prescaled by prescale_step with nearest-neighbour, then sampled
// linearly at the output pixels' centres, as a graphics card's linear filter does
// (edges clamped). Nearest: the source pixel under each output pixel's centre.
std::vector<Tap> axis_taps(int out_len, int src_len, Scale scale);

// A rectangle of pixels [x0, x1) x [y0, y1).
struct Region {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool operator==(const Region&) const = default;
};

// The output pixels whose taps read any source pixel of [src0, src1): the range to
// make again when those source pixels change.
std::pair<int, int> output_range(const std::vector<Tap>& taps, int src0, int src1);

// Makes the output pixels of `out_region` (x from x_taps, y from y_taps) from a
// source of 0x00RRGGBB pixels src_w wide, into `out`, which is out_region's width
// wide. Each channel is blended separately and rounded to nearest.
void scale_region(const std::uint32_t* src, int src_w, const std::vector<Tap>& x_taps,
                  const std::vector<Tap>& y_taps, Region out_region, std::uint32_t* out);

// The regions of an old and a new picture (same size, row by row) that differ: each
// a band of consecutive changed rows and the columns they changed in.
std::vector<Region> changed_regions(const std::vector<std::uint32_t>& before,
                                    const std::vector<std::uint32_t>& after, int width);

// The first window size (in window coordinates) on a desktop whose usable area is
// usable_w x usable_h: the largest 4:3 picture of whole steps of 240 lines that takes
// at most about 80 % of the usable height (and fits the width), at least 640 x 480
// or what the desktop has room for. 960 x 720 on a 1080-line desktop.
struct WindowSize {
    int w = 0, h = 0;
    bool operator==(const WindowSize&) const = default;
};
WindowSize first_window_size(int usable_w, int usable_h);

}  // namespace pc::window
