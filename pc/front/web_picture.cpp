// SPDX-License-Identifier: MIT
// The page's picture: the screen placed and scaled as the window does it, sharp at any
// size, called by the page (pc/front/web/pc.js) whenever a frame or the page's size changes.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "pc/front/window_scale.h"

namespace {

struct Picture {
    int src_w = 0, src_h = 0, out_w = 0, out_h = 0;
    std::vector<pc::window::Tap> x_taps, y_taps;
    std::vector<std::uint32_t> pixels;
};
Picture picture;
int placement[4];

}  // namespace

// Where the picture goes in a box of out_w x out_h device pixels: x, y, w, h.
extern "C" EMSCRIPTEN_KEEPALIVE const int* web_place_picture(int out_w, int out_h, int src_w, int src_h) {
    const pc::window::Placement p = pc::window::place_picture(out_w, out_h, src_w, src_h);
    placement[0] = p.x;
    placement[1] = p.y;
    placement[2] = p.w;
    placement[3] = p.h;
    return placement;
}

// The src_w x src_h RGBA screen at rgba made out_w x out_h, RGBA, opaque; null for an
// empty size. The result stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint32_t* web_scale_picture(const std::uint32_t* rgba, int src_w,
                                                                       int src_h, int out_w, int out_h) {
    if (rgba == nullptr || src_w <= 0 || src_h <= 0 || out_w <= 0 || out_h <= 0) return nullptr;
    Picture& p = picture;
    if (p.src_w != src_w || p.src_h != src_h || p.out_w != out_w || p.out_h != out_h) {
        p = Picture{src_w, src_h, out_w, out_h, pc::window::axis_taps(out_w, src_w, pc::window::Scale::sharp),
                    pc::window::axis_taps(out_h, src_h, pc::window::Scale::sharp),
                    std::vector<std::uint32_t>(static_cast<std::size_t>(out_w) * out_h)};
    }
    // The scaler blends each byte lane on its own, so RGBA words go through as they are;
    // only the alpha lane is set back to opaque.
    pc::window::scale_region(rgba, src_w, p.x_taps, p.y_taps, {0, 0, out_w, out_h}, p.pixels.data());
    for (std::uint32_t& px : p.pixels) px |= 0xFF000000u;
    return p.pixels.data();
}
