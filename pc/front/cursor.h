// SPDX-License-Identifier: MIT
// The hardware cursor as the live front ends show it: the scan lines it covers, its blink.
#pragma once

#include "pc/video.h"

namespace pc {

// The scan lines of a character cell the hardware cursor covers.
struct CursorLines {
    bool visible = false;
    int first = 0, last = 0;  // 0 = top line of the cell
    bool operator==(const CursorLines&) const = default;
};

// The cursor shape a program set, on a cell of cell_height lines. Bit 5 of the start
// line hides it; a start line past the end line shows nothing (as on a VGA). Shapes that stay
// within lines 0-7 use the 8-line convention of the CGA BIOS and are carried over to
// taller cells keeping each line's distance from its nearer edge: lines 0-3 stay,
// lines 4-7 move down by cell_height - 8 (6-7, the underline, becomes 12-13 on 14
// lines; 0-7, the block, becomes 0-13). Other shapes are lines of the cell itself.
CursorLines cursor_lines(CursorShape shape, int cell_height);

// How long each phase of the cursor blink lasts.
inline constexpr int blink_phase_ms = 267;  // 16 frames of a 60 Hz monitor

}  // namespace pc
