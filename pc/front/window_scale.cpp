// SPDX-License-Identifier: MIT
// The window's picture scaling: placement, the taps of sharp and nearest scaling, the
// scaler the software renderer uses, and the changed parts of a picture.
#include "pc/front/window_scale.h"

#include <algorithm>

namespace pc::window {

namespace {

// The largest 4:3 picture inside out_w x out_h.
Placement fit_four_three(int out_w, int out_h) {
    Placement p;
    if (3 * out_w <= 4 * out_h) {
        p.w = out_w;
        p.h = (3 * out_w + 2) / 4;
    } else {
        p.h = out_h;
        p.w = (4 * out_h + 1) / 3;
    }
    return p;
}

}  // namespace

Placement place_picture(int full_w, int full_h, int src_w, int src_h, Scale scale) {
    if (full_w <= 0 || full_h <= 0 || src_w <= 0 || src_h <= 0) return {};
    // Placed in the largest picture's area at the middle of a larger output.
    const int out_w = std::min(full_w, largest_picture_w), out_h = std::min(full_h, largest_picture_h);
    Placement p = fit_four_three(out_w, out_h);
    if (scale == Scale::nearest) {
        // Whole multiples of the height keep every scan line equally tall; the width is
        // then stretched to 4:3, as a monitor of the time stretched any mode to its tube.
        const int by_height = out_h / src_h;
        const int by_width = (3 * out_w) / (4 * src_h);  // k with 4/3 * k * src_h <= out_w
        const int k = std::min(by_height, by_width);
        if (k >= 1) {
            p.h = k * src_h;
            p.w = (4 * p.h + 1) / 3;
        }
    }
    p.w = std::min(p.w, out_w);
    p.h = std::min(p.h, out_h);
    p.x = (full_w - p.w) / 2;
    p.y = (full_h - p.h) / 2;
    return p;
}

int prescale_step(int out_len, int src_len) {
    if (src_len <= 0) return 1;
    return std::max(1, out_len / src_len);
}

std::vector<Tap> axis_taps(int out_len, int src_len, Scale scale) {
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(out_len, 0)));
    if (out_len <= 0 || src_len <= 0) return taps;
    if (scale == Scale::nearest) {
        for (int i = 0; i < out_len; ++i) {
            const int s = static_cast<int>((2LL * i + 1) * src_len / (2LL * out_len));
            taps[static_cast<std::size_t>(i)] = Tap{s, s, 0};
        }
        return taps;
    }
    // Positions in 1/256 of a prescaled pixel. The centre of output pixel i falls on
    // prescaled coordinate (i + 1/2) * P / out_len; the linear filter blends the two
    // prescaled pixels whose centres lie either side of it.
    const long long k = prescale_step(out_len, src_len);
    const long long prescaled = k * src_len;
    for (int i = 0; i < out_len; ++i) {
        long long u = ((2LL * i + 1) * prescaled * 256) / (2LL * out_len) - 128;  // rounds down
        u = std::clamp(u, 0LL, (prescaled - 1) * 256);
        const long long p0 = u / 256;
        const int f = static_cast<int>(u % 256);
        const long long p1 = std::min(p0 + 1, prescaled - 1);
        const int a = static_cast<int>(p0 / k), b = static_cast<int>(p1 / k);
        taps[static_cast<std::size_t>(i)] = a == b || f == 0 ? Tap{a, a, 0} : Tap{a, b, f};
    }
    return taps;
}

std::pair<int, int> output_range(const std::vector<Tap>& taps, int src0, int src1) {
    // Taps only move forwards: the first reading at or after src0 (through b), the
    // last reading before src1 (through a).
    const auto first = std::partition_point(taps.begin(), taps.end(), [&](const Tap& t) { return t.b < src0; });
    const auto last = std::partition_point(first, taps.end(), [&](const Tap& t) { return t.a < src1; });
    return {static_cast<int>(first - taps.begin()), static_cast<int>(last - taps.begin())};
}

namespace {

// Channel by channel: (x * (256 - w) + y * w) / 256, rounded to nearest.
std::uint32_t blend(std::uint32_t x, std::uint32_t y, int w) {
    if (w == 0 || x == y) return x;
    const auto iw = static_cast<std::uint32_t>(256 - w), uw = static_cast<std::uint32_t>(w);
    // Red and blue in one word, green in another: each has 8 spare bits above it.
    const std::uint32_t rb = (((x & 0xFF00FF) * iw + (y & 0xFF00FF) * uw + 0x800080) >> 8) & 0xFF00FF;
    const std::uint32_t g = (((x & 0x00FF00) * iw + (y & 0x00FF00) * uw + 0x008000) >> 8) & 0x00FF00;
    return rb | g;
}

}  // namespace

void scale_region(const std::uint32_t* src, int src_w, const std::vector<Tap>& x_taps,
                  const std::vector<Tap>& y_taps, Region r, std::uint32_t* out) {
    if (r.empty()) return;
    const int w = r.x1 - r.x0;
    // Each source row a band reads is resampled across once; a blended output row is
    // then the blend of two such rows.
    std::vector<std::uint32_t> across_a(static_cast<std::size_t>(w)), across_b(static_cast<std::size_t>(w));
    int have_a = -1, have_b = -1;
    auto resample = [&](int sy, std::vector<std::uint32_t>& into) {
        const std::uint32_t* row = src + static_cast<std::size_t>(sy) * src_w;
        for (int x = r.x0; x < r.x1; ++x) {
            const Tap& t = x_taps[static_cast<std::size_t>(x)];
            into[static_cast<std::size_t>(x - r.x0)] = blend(row[t.a], row[t.b], t.weight);
        }
    };
    for (int y = r.y0; y < r.y1; ++y) {
        const Tap& t = y_taps[static_cast<std::size_t>(y)];
        // Rows are met in order, so the row wanted as "a" is often the last "b".
        if (have_a != t.a) {
            if (have_b == t.a) {
                std::swap(across_a, across_b);
                std::swap(have_a, have_b);
            } else {
                resample(t.a, across_a);
                have_a = t.a;
            }
        }
        std::uint32_t* line = out + static_cast<std::size_t>(y - r.y0) * w;
        if (t.weight == 0) {
            std::copy(across_a.begin(), across_a.end(), line);
            continue;
        }
        if (have_b != t.b) {
            resample(t.b, across_b);
            have_b = t.b;
        }
        for (int x = 0; x < w; ++x)
            line[x] = blend(across_a[static_cast<std::size_t>(x)], across_b[static_cast<std::size_t>(x)], t.weight);
    }
}

std::vector<Region> changed_regions(const std::vector<std::uint32_t>& before,
                                    const std::vector<std::uint32_t>& after, int width) {
    std::vector<Region> regions;
    if (width <= 0 || before.size() != after.size()) return regions;
    const int height = static_cast<int>(after.size() / static_cast<std::size_t>(width));
    bool open = false;
    Region band;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* b = &before[static_cast<std::size_t>(y) * width];
        const std::uint32_t* a = &after[static_cast<std::size_t>(y) * width];
        int x0 = 0;
        while (x0 < width && a[x0] == b[x0]) ++x0;
        if (x0 == width) {
            if (open) regions.push_back(band);
            open = false;
            continue;
        }
        int x1 = width;
        while (a[x1 - 1] == b[x1 - 1]) --x1;
        if (!open) {
            band = Region{x0, y, x1, y + 1};
            open = true;
        } else {
            band.x0 = std::min(band.x0, x0);
            band.x1 = std::max(band.x1, x1);
            band.y1 = y + 1;
        }
    }
    if (open) regions.push_back(band);
    return regions;
}

WindowSize first_window_size(int usable_w, int usable_h) {
    if (usable_w <= 0 || usable_h <= 0) return {960, 720};
    // Room for the window's frame and title bar.
    const int max_w = usable_w - 16, max_h = usable_h - 40;
    const int steps = std::min(usable_h * 8 / 10 / 240, max_w / 320);
    if (steps >= 2 && 240 * steps <= max_h) return {320 * steps, 240 * steps};
    // A small desktop: 640 x 480, or the largest 4:3 window it has room for.
    const int h = std::max(200, std::min({480, max_h, max_w * 3 / 4}));
    return {h * 4 / 3, h};
}

}  // namespace pc::window
