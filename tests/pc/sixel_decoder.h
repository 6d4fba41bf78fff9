// SPDX-License-Identifier: MIT
// A sixel reader for the tests: the images a terminal would paint from some output,
// read back independently of the encoder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pc/video.h"

namespace pc::testing {

// A canvas of colour register numbers (-1: never painted), and the registers' colours
// in per cent as the images set them.
struct SixelCanvas {
    int width = 0, height = 0;
    std::vector<int> pixels;
    std::map<int, Rgb> registers;  // r, g, b in per cent
    int images = 0;
    long long painted = 0;  // pixels the images painted, overlaps counted again

    SixelCanvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, -1) {}
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // Paints one image (the text after "ESC P ... q" up to the String Terminator) with
    // its top-left pixel at (left, top). Returns false for text it cannot read.
    bool paint(std::string_view data, int left, int top) {
        ++images;
        std::size_t i = 0;
        auto number = [&]() {
            int n = 0;
            while (i < data.size() && data[i] >= '0' && data[i] <= '9') n = n * 10 + (data[i++] - '0');
            return n;
        };
        int x = 0, y = 0, colour = 0;
        while (i < data.size()) {
            const char c = data[i];
            if (c == '"') {  // raster attributes: aspect and size, nothing to paint
                ++i;
                for (int k = 0; k < 4; ++k) {
                    number();
                    if (i < data.size() && data[i] == ';') ++i;
                }
            } else if (c == '#') {
                ++i;
                colour = number();
                if (i < data.size() && data[i] == ';') {
                    ++i;
                    if (number() != 2) return false;  // only RGB colours
                    int rgb[3];
                    for (int& v : rgb) {
                        if (i >= data.size() || data[i] != ';') return false;
                        ++i;
                        v = number();
                    }
                    registers[colour] = Rgb{static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                                            static_cast<std::uint8_t>(rgb[2])};
                }
            } else if (c == '$') {
                ++i;
                x = 0;
            } else if (c == '-') {
                ++i;
                x = 0;
                y += 6;
            } else if (c == '!' || (c >= '?' && c <= '~')) {
                int count = 1;
                if (c == '!') {
                    ++i;
                    count = number();
                    if (i >= data.size()) return false;
                }
                const int bits = data[i++] - '?';
                if (bits < 0 || bits > 63) return false;
                for (int k = 0; k < count; ++k, ++x)
                    for (int b = 0; b < 6; ++b)
                        if (bits & (1 << b)) {
                            const int px = left + x, py = top + y + b;
                            if (px < 0 || py < 0 || px >= width || py >= height) return false;
                            pixels[static_cast<std::size_t>(py) * width + px] = colour;
                            ++painted;
                        }
            } else {
                return false;
            }
        }
        return true;
    }
};

// Every image in a terminal's output that is placed as the terminal front end places
// them (cursor saved, moved to row;col, the image, cursor restored), painted on the
// canvas with cells of cell_w x cell_h pixels. Returns false for output it cannot read.
inline bool paint_output(std::string_view out, SixelCanvas& canvas, int cell_w, int cell_h) {
    for (std::size_t at = out.find("\x1b" "7\x1b["); at != std::string_view::npos;
         at = out.find("\x1b" "7\x1b[", at + 1)) {
        int row = 0, col = 0;
        std::size_t i = at + 4;
        auto number = [&]() {
            int n = 0;
            while (i < out.size() && out[i] >= '0' && out[i] <= '9') n = n * 10 + (out[i++] - '0');
            return n;
        };
        row = number();
        if (i >= out.size() || out[i] != ';') continue;
        ++i;
        col = number();
        if (out.substr(i, 3) != "H\x1bP") continue;
        const std::size_t q = out.find('q', i);
        const std::size_t end = out.find("\x1b\\", i);
        if (q == std::string_view::npos || end == std::string_view::npos || q > end) return false;
        if (!canvas.paint(out.substr(q + 1, end - q - 1), (col - 1) * cell_w, (row - 1) * cell_h)) return false;
    }
    return true;
}

}  // namespace pc::testing
