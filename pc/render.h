// SPDX-License-Identifier: MIT
// The screen as RGB pixels, the one picture that dumps, screenshots and the window
// all show: graphics modes at their pixel size, text modes with the 8 x 14 font at
// 640 x 350.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "pc/video.h"

namespace pc {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row
    Rgb at(int x, int y) const {
        const auto* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return Rgb{p[0], p[1], p[2]};
    }
};

// Attribute bit 7 is shown as a bright background, never as blinking text.
// The hardware cursor is not drawn; a live front end adds it.
RgbImage render_screen(const Video& video);
void render_screen(const Video& video, RgbImage& into);

// Writes an RGB PNG; false (with errno left as the failure set it) on error. A build
// without libpng (the browser's, PC_NO_PNG) has neither this nor read_png: its dumps
// are the text alone.
bool write_png(const std::string& path, const RgbImage& image);
// The same into a file open for writing, which the caller closes (a close may still
// fail); the file-size signal is the caller's to hold off.
bool write_png(std::FILE* file, const RgbImage& image);
// Reads any PNG as RGB (an alpha channel is put over black); nothing when the file
// is missing or not a PNG that libpng can read.
std::optional<RgbImage> read_png(const std::string& path);

// The text dump: "mode N", 25 rows of characters as UTF-8, 25 rows of attributes.
std::string text_dump(const Video& video);

}  // namespace pc
