// SPDX-License-Identifier: MIT
// The hardware cursor's scan lines on a character cell.
#include "pc/front/cursor.h"

#include <algorithm>

namespace pc {

CursorLines cursor_lines(CursorShape shape, int cell_height) {
    if (shape.hidden() || cell_height <= 0) return {};
    int first = shape.start & 0x1F;
    int last = shape.end & 0x1F;
    if (first > last) return {};
    if (last <= 7 && cell_height > 8) {
        const int shift = cell_height - 8;
        if (first >= 4) first += shift;
        if (last >= 4) last += shift;
    }
    if (first >= cell_height) return {};
    return CursorLines{true, first, std::min(last, cell_height - 1)};
}

}  // namespace pc
