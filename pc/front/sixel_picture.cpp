// SPDX-License-Identifier: MIT
// A graphics screen as sixel images of the terminal cells that changed.
#include "pc/front/sixel_picture.h"

#include <algorithm>

#include "pc/front/sixel.h"

namespace pc {

namespace {

constexpr int screen_cols = Video::max_cols;

}  // namespace

std::string SixelPicture::update(const Video& video, int first_row, int end_row, int cell_px_w, int cell_px_h) {
    const int src_w = video.width(), src_h = video.height(), char_h = video.cell_height();
    const int src_cell_w = src_w / screen_cols;  // source pixels across a terminal cell
    const int cw = cell_px_w > 0 ? std::min(cell_px_w, max_cell_px_w) : src_cell_w;
    const int ch = cell_px_h > 0 ? std::min(cell_px_h, max_cell_px_h) : char_h;
    std::array<Rgb, 16> palette{};
    for (int c = 0; c < 16; ++c) palette[c] = video.colour_rgb(c);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(src_w) * src_h);
    for (int y = 0; y < src_h; ++y)
        for (int x = 0; x < src_w; ++x) pixels[static_cast<std::size_t>(y) * src_w + x] = video.pixel(x, y) & 15;
    if (src_w != width_ || src_h != height_ || palette != palette_ || first_row != first_row_ || end_row != end_row_)
        valid_ = false;

    // The terminal cells whose pixels changed, as bands of rows and the columns they span.
    auto cell_changed = [&](int row, int col) {
        if (!valid_) return true;
        for (int y = row * char_h; y < (row + 1) * char_h && y < src_h; ++y)
            for (int x = col * src_cell_w; x < (col + 1) * src_cell_w; ++x) {
                const auto i = static_cast<std::size_t>(y) * src_w + x;
                if (pixels[i] != pixels_[i]) return true;
            }
        return false;
    };
    std::string out;
    std::vector<std::uint8_t> image;
    int band_top = -1, band_left = screen_cols, band_right = 0;
    // One image of the rows [top, end) and columns [left, right) of the shown screen.
    auto add_image = [&](int top, int end, int left, int right) {
        const int w = (right - left) * cw, h = (end - top) * ch;
        image.resize(static_cast<std::size_t>(w) * h);
        // Nearest neighbour from the screen's pixels to the terminal's, cell by cell:
        // each terminal pixel shows the screen pixel under its centre.
        for (int ty = 0; ty < h; ++ty) {
            const int sy = (top + ty / ch) * char_h + (2 * (ty % ch) + 1) * char_h / (2 * ch);
            for (int tx = 0; tx < w; ++tx) {
                const int sx = (left + tx / cw) * src_cell_w + (2 * (tx % cw) + 1) * src_cell_w / (2 * cw);
                image[static_cast<std::size_t>(ty) * w + tx] =
                    sy < src_h ? pixels[static_cast<std::size_t>(sy) * src_w + sx] : 0;
            }
        }
        out += "\0337\x1b[" + std::to_string(top - first_row + 1) + ";" + std::to_string(left + 1) + "H";
        out += sixel_image(image, w, h, palette);
        out += "\0338";
        if (first_row > 0 && top == first_row && right == screen_cols)
            out += "\0337\x1b[1;80H\x1b[7m\xe2\x86\x91\x1b[27m\0338";  // the hidden row's mark again
    };
    auto flush_band = [&](int band_end) {
        if (band_top < 0) return;
        add_image(band_top, band_end, band_left, band_right);
        band_top = -1;
        band_left = screen_cols;
        band_right = 0;
    };
    for (int row = first_row; row < end_row; ++row) {
        int left = screen_cols, right = 0;
        for (int col = 0; col < screen_cols; ++col)
            if (cell_changed(row, col)) left = std::min(left, col), right = col + 1;
        if (left >= right) {
            flush_band(row);
            continue;
        }
        if (band_top < 0) band_top = row;
        band_left = std::min(band_left, left);
        band_right = std::max(band_right, right);
    }
    flush_band(end_row);

    pixels_ = std::move(pixels);
    palette_ = palette;
    width_ = src_w;
    height_ = src_h;
    first_row_ = first_row;
    end_row_ = end_row;
    valid_ = true;
    return out;
}

}  // namespace pc
