// SPDX-License-Identifier: MIT
// The PC screen on a terminal's cells: which cells show nothing, the rows a short
// terminal shows, the text colour nearest a colour.
#include "pc/front/terminal_cells.h"

#include <algorithm>

namespace pc {
namespace {

// A Braille pattern with no dot shows nothing, as a blank does.
constexpr char32_t empty_braille_pattern = U'\u2800';

}  // namespace

bool blank_cell(const TermCell& cell) {
    const bool blank = cell.ch == U' ' || cell.ch == U'\0' || cell.ch == U'\u00A0' || cell.ch == empty_braille_pattern;
    return (blank || cell.fg == cell.bg) && cell.bg == 0;
}

ShownRows shown_rows(int lines, std::span<const TermCell> last_row) {
    if (lines >= Video::rows) return {0, Video::rows};
    if (lines < Video::rows - 1) return {};
    const bool blank = std::all_of(last_row.begin(), last_row.end(), blank_cell);
    return {blank ? 0 : 1, Video::rows - 1};
}

std::uint8_t nearest_text_colour(Rgb rgb) {
    // Black only for black: a dim EGA colour such as dark blue (0, 0, 0x55) is as
    // far from black as from blue, and shown as black it would hide what is drawn in it.
    if (rgb == Rgb{0, 0, 0}) return 0;
    int best = 0;
    long best_distance = -1;
    for (int c = 1; c < 16; ++c) {
        const Rgb t = text_rgb(c);
        const long dr = t.r - rgb.r, dg = t.g - rgb.g, db = t.b - rgb.b;
        const long d = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || d < best_distance) best = c, best_distance = d;
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace pc
