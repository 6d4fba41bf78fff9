// SPDX-License-Identifier: MIT
// A graphics screen as sixel images on a terminal: the picture the terminal holds,
// and the images of the cells that changed since.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/video.h"

namespace pc {

class SixelPicture {
public:
    // A terminal cell in pixels is taken as at most this: a larger cell would only
    // magnify the screen's own pixels, at a cost in memory that grows with the
    // square of the cell's size.
    static constexpr int max_cell_px_w = 32, max_cell_px_h = 64;

    // The terminal no longer shows the picture: the next update draws all of it.
    void forget() { valid_ = false; }

    // The bytes that bring the terminal's picture of the screen's rows [first_row,
    // end_row), shown from the terminal's top line, up to date: one image for each band
    // of rows with changed cells, spanning the columns that changed. cell_px_w and
    // cell_px_h are a terminal cell in pixels, 0 when not known (the screen's own
    // cell size is taken). A picture whose top row is not the screen's gets the mark
    // of the hidden row again in the top right cell.
    std::string update(const Video& video, int first_row, int end_row, int cell_px_w, int cell_px_h);

private:
    bool valid_ = false;  // the terminal shows pixels_ through palette_
    std::vector<std::uint8_t> pixels_;
    std::array<Rgb, 16> palette_{};
    int width_ = 0, height_ = 0, first_row_ = -1, end_row_ = -1;
};

}  // namespace pc
