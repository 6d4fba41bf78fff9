// SPDX-License-Identifier: MIT
// Fuzzes the flood fill on random shapes against a plain breadth-first reference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

#include "pc/graphics.h"

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size, pos = 0;
    int next() { return pos < size ? data[pos++] : 0; }
    int coord(int range) { return (next() << 8 | next()) % range; }
};

// The reference fill and the comparison carry no coverage instrumentation: they
// are not under test, and instrumented they would take most of the time.
__attribute__((no_sanitize("coverage"))) std::vector<std::uint8_t> snapshot(const pc::Video& video) {
    const int w = video.width(), h = video.height();
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y * w + x] = video.pixel(x, y);
    return px;
}

__attribute__((no_sanitize("coverage"))) std::vector<std::uint8_t> reference_fill(
    const std::vector<std::uint8_t>& before, int w, int h, int sx, int sy, int border, int fill) {
    std::vector<std::uint8_t> want = before;
    if (before[sy * w + sx] == border) return want;
    std::vector<bool> seen(before.size());
    std::deque<int> queue{sy * w + sx};
    seen[sy * w + sx] = true;
    while (!queue.empty()) {
        const int p = queue.front();
        queue.pop_front();
        want[p] = static_cast<std::uint8_t>(fill);
        const int x = p % w, y = p / w;
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
            const int q = n[1] * w + n[0];
            if (seen[q] || before[q] == border) continue;
            seen[q] = true;
            queue.push_back(q);
        }
    }
    return want;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static pc::Video video;
    static pc::Graphics gfx(video);
    gfx.set_video_mode(5);  // 320 x 200: small, so many shapes a second
    const int w = video.width(), h = video.height();
    Reader in{data, size};
    // A field of up to 96 x 64 pixels fenced in the border colour keeps each fill
    // small, so that many shapes are tried a second; the fence may have gaps.
    const int border = 1 + in.next() % 3, fill = in.next() % 4;
    const int fw = 8 + in.next() % 88, fh = 8 + in.next() % 56;
    const int fx = in.coord(w - fw), fy = in.coord(h - fh);
    video.fill_pixels(0);
    gfx.set_view_origin(0, 0);
    gfx.set_colour(border);
    gfx.rectangle(false, fx, fy, fx + fw - 1, fy + fh - 1);
    const int shapes = in.next() % 16;
    for (int i = 0; i < shapes; ++i) {
        const int kind = in.next() % 5;
        gfx.set_colour(in.next() % 4);
        const int x1 = fx - 4 + in.next() % (fw + 8), y1 = fy - 4 + in.next() % (fh + 8);
        const int x2 = fx - 4 + in.next() % (fw + 8), y2 = fy - 4 + in.next() % (fh + 8);
        switch (kind) {
            case 0: gfx.rectangle(false, x1, y1, x2, y2); break;
            case 1: gfx.move_to(x1, y1); gfx.line_to(x2, y2); break;
            case 2: gfx.ellipse(false, x1, y1, x2, y2); break;
            case 3: gfx.ellipse(true, x1, y1, x2, y2); break;
            default: gfx.arc(x1, y1, x2, y2, in.next() - 128, in.next() - 128, in.next() - 128, in.next() - 128);
        }
    }
    const int sx = fx + in.next() % fw, sy = fy + in.next() % fh;
    const std::vector<std::uint8_t> before = snapshot(video);
    const std::vector<std::uint8_t> want = reference_fill(before, w, h, sx, sy, border, fill);
    gfx.set_colour(fill);
    gfx.flood_fill(sx, sy, border);
    if (snapshot(video) != want) std::abort();
    return 0;
}
