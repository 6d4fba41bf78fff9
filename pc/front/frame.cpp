// SPDX-License-Identifier: MIT
// The text cursor as a box of the picture's pixels.
#include "pc/front/frame.h"

namespace pc {

std::optional<CursorBox> cursor_box(const Video& video) {
    if (video.is_graphics()) return std::nullopt;
    const int row = video.cursor_row(), col = video.cursor_col();
    if (row < 0 || row >= Video::rows || col < 0 || col >= video.cols()) return std::nullopt;
    const CursorLines lines = cursor_lines(video.cursor_shape(), text_cell_height);
    if (!lines.visible) return std::nullopt;
    return CursorBox{col * text_cell_width, row * text_cell_height + lines.first, text_cell_width,
                     lines.last - lines.first + 1, video.colour_rgb(video.cell(row, col).attr & 0x0F)};
}

}  // namespace pc
