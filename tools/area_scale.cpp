// SPDX-License-Identifier: MIT
// Area-averaging scale: separable box weights, sums in linear light.
#include "tools/area_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tools {
namespace {

struct Share {
    int source;     // index of a source pixel along the axis
    double weight;  // its part of the new pixel; a new pixel's shares add up to 1
};

// For each of count new pixels along one axis, the source pixels of [start, start+length)
// under it. A new pixel spans length / count source pixels, fractions at either end.
std::vector<std::vector<Share>> shares(int start, int length, int count) {
    const double span = static_cast<double>(length) / count;
    std::vector<std::vector<Share>> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double from = i * span;
        const double to = (i + 1) * span;
        const int last = std::min(length, static_cast<int>(std::ceil(to - 1e-9)));
        for (int s = static_cast<int>(std::floor(from)); s < last; ++s) {
            const double covered = std::min(to, s + 1.0) - std::max(from, static_cast<double>(s));
            if (covered > 0) out[static_cast<std::size_t>(i)].push_back({start + s, covered / span});
        }
    }
    return out;
}

double to_linear(int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint8_t to_srgb(double linear) {
    const double l = std::clamp(linear, 0.0, 1.0);
    const double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(c * 255));
}

}  // namespace

bool inside(const pc::RgbImage& picture, const Area& area) {
    return area.width > 0 && area.height > 0 && area.left >= 0 && area.top >= 0 &&
           area.left <= picture.width - area.width && area.top <= picture.height - area.height;
}

pc::RgbImage scale_area(const pc::RgbImage& picture, const Area& area, int width, int height) {
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v) t[static_cast<std::size_t>(v)] = to_linear(v);
        return t;
    }();
    const auto across = shares(area.left, area.width, width);
    const auto down = shares(area.top, area.height, height);
    pc::RgbImage out;
    out.width = width;
    out.height = height;
    out.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* p = out.rgb.data();
    for (const auto& rows : down) {
        for (const auto& cols : across) {
            double sum[3] = {0, 0, 0};
            for (const Share& r : rows) {
                for (const Share& c : cols) {
                    const std::uint8_t* q =
                        &picture.rgb[(static_cast<std::size_t>(r.source) * picture.width + c.source) * 3];
                    const double w = r.weight * c.weight;
                    for (int k = 0; k < 3; ++k) sum[k] += w * linear[q[k]];
                }
            }
            for (double s : sum) *p++ = to_srgb(s);
        }
    }
    return out;
}

}  // namespace tools
