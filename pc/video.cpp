// SPDX-License-Identifier: MIT
// The adapter's memory and the BIOS video services that work on it.
#include "pc/video.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "pc/font.h"
#include "pc/screen_trace.h"

namespace pc {

namespace {

// Keeps an emulated adapter's character cells, pixels, palette and cursor, and carries out the
// BIOS services on them. In graphics modes most text is not drawn at once: put_glyph and
// blank_cells note in due_ what a cell is to become, and draw_due_cell paints it into pixels_
// later. any_due_ says that cells may be waiting, so code that moves or overwrites part of the
// pixels must first paint the waiting cells concerned. Services that change the picture end with
// touch, and when trace_ is set, text, blanking, scrolls and mode sets are reported to it.
constexpr Rgb cga_colours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Every mode without a case gets the text facts, so supports has to be asked first. Text modes
// have a pixel size of 0 by 0, which leaves pixels_ empty.
ModeFacts info_of(int mode) {
    switch (mode) {
        case 5: return {true, 40, 320, 200, 8, 4};
        case 6: return {true, 80, 640, 200, 8, 2};
        case 16: return {true, 80, 640, 350, text_cell_height, 16};
        default: return {false, 80, 0, 0, text_cell_height, 16};  // 2, 3, 7
    }
}

}  // namespace

int display_type_of(AdapterKind kind) {
    switch (kind) {
        case AdapterKind::vga: return 24;
        case AdapterKind::ega: return 4;
        case AdapterKind::cga: return 2;
        case AdapterKind::mono: return 1;
    }
    return 24;
}

// Each colour has a strong bit worth 0xAA and a weak bit worth 0x55. The value 20 has bits 4 and 2
// set: red 0xAA, green 0x55, blue 0, a brown.
Rgb ega_rgb(std::uint8_t v) {
    auto level = [v](int high_bit, int low_bit) {
        return static_cast<std::uint8_t>(((v >> high_bit) & 1) * 0xAA + ((v >> low_bit) & 1) * 0x55);
    };
    return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

Rgb text_rgb(int colour) { return cga_colours[colour & 15]; }

const std::array<std::uint8_t, 16>& default_ega_palette() {
    // Entry 6 is 20 rather than 6, so that ega_rgb gives the same brown as cga_colours; 6 would
    // give {AA, AA, 00}. Entries 8 to 15 have all three weak bits set, the bright colours.
    static const std::array<std::uint8_t, 16> p{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    return p;
}

Video::Video(AdapterKind kind) : kind_(kind), cells_(rows * max_cols) {
    // Mode 7 is the one mode supports accepts for the mono adapter. cells_ must have its full size
    // by now, as set_mode only fills it.
    set_mode(kind == AdapterKind::mono ? 7 : 3);
    generation_ = 0;
}

bool Video::supports(int mode) const {
    switch (kind_) {
        case AdapterKind::vga:
        case AdapterKind::ega: return mode == 2 || mode == 3 || mode == 5 || mode == 6 || mode == 16;
        case AdapterKind::cga: return mode == 2 || mode == 3 || mode == 5 || mode == 6;
        case AdapterKind::mono: return mode == 7;
    }
    return false;
}

bool Video::set_mode(int mode) {
    // Refused before anything changes, so the old mode and its contents stay as they were.
    if (!supports(mode)) return false;
    mode_ = mode;
    const ModeFacts m = info_of(mode);
    facts_ = m;
    pixels_.assign(static_cast<std::size_t>(m.width) * m.height, 0);
    // Cells still waiting from the old mode must be dropped, or they would later be painted into
    // the new mode's pixels.
    due_.fill(DueCell{});
    any_due_ = false;
    const std::uint8_t blank_attr = m.graphics ? 0 : 0x07;
    const std::uint8_t blank_ch = m.graphics ? 0 : 0x20;
    std::fill(cells_.begin(), cells_.end(), Cell{blank_ch, blank_attr});
    palette_ = default_ega_palette();
    cur_row_ = cur_col_ = 0;
    // Cursor lines in the 14-line character cell, as an EGA sets them.
    shape_ = CursorShape{11, 12};
    touch();
    if (trace_) [[unlikely]]
        trace_->mode(mode);
    return true;
}

void Video::set_cursor_shape(CursorShape shape) {
    shape_ = shape;
    touch();
}

void Video::scroll(bool up, int n, std::uint8_t fill, int top, int left, int bottom, int right) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, rows - 1);
    right = std::min(right, cols() - 1);
    // A window that is empty after clipping leaves no trace event and no change.
    if (top > bottom || left > right) return;
    const int lines = bottom - top + 1;
    if (trace_) [[unlikely]] {
        // A count of 0, or one that covers the window, clears it all; the trace records that as a
        // blank, as the code below does it.
        if (n <= 0 || n >= lines) {
            trace_->blank(top, left, bottom, right, fill);
        } else {
            trace_->scroll(up ? n : -n, top, left, bottom, right, fill);
        }
    }
    if (n <= 0 || n >= lines) {
        blank_cells(top, left, bottom, right, fill);
        touch();
        return;
    }
    const bool g = is_graphics();
    // move_row copies cells_ and pixels_ but not due_, so a waiting cell would otherwise be
    // painted at its old place after the move.
    if (g && any_due_) draw_due_cells();  // the pixels move with their cells
    const int ch = cell_height();
    auto move_row = [&](int to, int from) {
        std::copy(cells_.begin() + from * max_cols + left, cells_.begin() + from * max_cols + right + 1,
                  cells_.begin() + to * max_cols + left);
        if (!g) return;
        for (int y = 0; y < ch; ++y) {
            const auto src = pixels_.begin() + (from * ch + y) * width();
            std::copy(src + left * 8, src + (right + 1) * 8, pixels_.begin() + (to * ch + y) * width() + left * 8);
        }
    };
    if (up) {
        // Going up, rows are copied from the top down so that each source is read before it is
        // overwritten. For rows 0 to 24 and n = 2, row 2 goes to 0 and at last 24 to 22, then 23
        // and 24 are blanked.
        for (int r = top; r + n <= bottom; ++r) move_row(r, r + n);
        blank_cells(bottom - n + 1, left, bottom, right, fill);
    } else {
        // Going down needs the opposite order, from the bottom up, for the same reason.
        for (int r = bottom; r - n >= top; --r) move_row(r, r - n);
        blank_cells(top, left, top + n - 1, right, fill);
    }
    touch();
}

namespace {

// Each glyph row byte as its eight pixels, 0xFF where a bit is set (bit 7 leftmost),
// so that a row of a character cell is drawn with one 8-byte write. Built at compile
// time: a character is drawn for each of millions of scripted keys.
constexpr std::array<std::uint64_t, 256> glyph_row_masks = [] {
    std::array<std::uint64_t, 256> m{};
    for (int bits = 0; bits < 256; ++bits) {
        std::uint64_t pixels = 0;
        for (int x = 0; x < 8; ++x) {
            // Byte x of the little- or big-endian word is pixel x in memory.
            const int shift = std::endian::native == std::endian::little ? 8 * x : 8 * (7 - x);
            // For bits 0x80 only x = 0 passes, so the mask's first byte in memory is 0xFF and the
            // other seven are 0.
            if ((bits >> (7 - x)) & 1) pixels |= std::uint64_t{0xFF} << shift;
        }
        m[static_cast<std::size_t>(bits)] = pixels;
    }
    return m;
}();

// One byte of v in every byte of a word.
constexpr std::uint64_t in_every_byte(std::uint8_t v) { return 0x0101010101010101ull * v; }

}  // namespace

// The corners are inclusive and must already lie on the screen. The caller does the touch.
void Video::blank_cells(int top, int left, int bottom, int right, std::uint8_t fill) {
    const bool g = is_graphics();
    // In graphics the fill goes to the pixels and the cell is recorded as 0, 0; in text the fill
    // becomes the attribute of a space.
    const Cell blank = g ? Cell{0, 0} : Cell{0x20, fill};
    for (int r = top; r <= bottom; ++r) {
        Cell* const row = &cells_[static_cast<std::size_t>(r) * max_cols];
        std::fill(row + left, row + right + 1, blank);
    }
    if (!g) return;
    const DueCell due{DueCell::blank, static_cast<std::uint8_t>(fill & colour_mask())};
    for (int r = top; r <= bottom; ++r) {
        DueCell* const row = &due_[static_cast<std::size_t>(r) * max_cols];
        // This replaces whatever was waiting, so a glyph noted earlier is dropped without ever
        // being drawn.
        std::fill(row + left, row + right + 1, due);
    }
    any_due_ = true;
}

// Paints one waiting cell, in a graphics mode only. It is const although it writes due_ and
// pixels_, because painting does not alter what the screen is meant to show.
void Video::draw_due_cell(std::size_t cell) const {
    const DueCell due = due_[cell];
    if (due.state == DueCell::drawn) return;
    // The copy in due still holds the old state, which the code below needs to tell a blank from a
    // glyph.
    due_[cell].state = DueCell::drawn;
    const int h = facts_.cell_height;
    const std::size_t w = static_cast<std::size_t>(facts_.width);
    const std::uint64_t under = in_every_byte(due.under);
    const auto row = static_cast<int>(cell / max_cols), col = static_cast<int>(cell % max_cols);
    // Row 2, column 3 in mode 16 starts at 2 * 14 * 640 + 24 = 17944.
    std::uint8_t* line = pixels_.data() + static_cast<std::size_t>(row * h) * w + static_cast<std::size_t>(col) * 8;
    if (due.state == DueCell::blank) {
        for (int y = 0; y < h; ++y, line += w) std::memcpy(line, &under, 8);
        return;
    }
    const std::uint8_t* rows_of = glyph(h, due.ch).data();
    const std::uint64_t ink = in_every_byte(due.ink);
    for (int y = 0; y < h; ++y, line += w) {
        // Clear glyph bits leave under as it is, set bits give under ^ ink: with under 0 that is
        // plain ink, with under 2 and ink 1 it is 3.
        const std::uint64_t pixels = under ^ (glyph_row_masks[rows_of[y]] & ink);
        std::memcpy(line, &pixels, 8);
    }
}

void Video::draw_due_cells() const {
    any_due_ = false;
    for (std::size_t cell = 0; cell < due_.size(); ++cell) draw_due_cell(cell);
}

void Video::put_glyph(int row, int col, std::uint8_t ch, std::uint8_t colour) {
    const std::uint8_t ink = colour & colour_mask();
    const std::size_t cell = static_cast<std::size_t>(row) * max_cols + col;
    DueCell& due = due_[cell];
    // Without bit 7 the glyph hides all that was in the cell, so nothing needs painting first.
    // With bit 7 over a waiting blank, the result follows from the blank's colour alone and can
    // wait too.
    if ((colour & 0x80) == 0 || due.state == DueCell::blank) {
        // The glyph replaces the cell, or is exclusive-or'ed into a blank's colour.
        const std::uint8_t under = (colour & 0x80) != 0 ? due.under : 0;
        due = DueCell{DueCell::glyph, under, ch, ink};
        any_due_ = true;
        return;
    }
    // Exclusive-or over a waiting glyph or a drawn cell needs the real pixels, so a waiting glyph
    // is painted first and the new one combined with it at once.
    draw_due_cell(cell);
    const int h = facts_.cell_height;
    const std::uint8_t* rows_of = glyph(h, ch).data();
    const std::uint64_t ink_bytes = in_every_byte(ink);
    const std::size_t w = static_cast<std::size_t>(facts_.width);
    std::uint8_t* line = pixels_.data() + static_cast<std::size_t>(row * h) * w + static_cast<std::size_t>(col) * 8;
    for (int y = 0; y < h; ++y, line += w) {
        std::uint64_t pixels;
        std::memcpy(&pixels, line, 8);
        pixels ^= glyph_row_masks[rows_of[y]] & ink_bytes;
        std::memcpy(line, &pixels, 8);
    }
}

// Row and column must be on the screen, since nothing is checked here, and the caller does the
// touch. The cell keeps the colour unmasked, bit 7 included.
void Video::put_cell(int row, int col, std::uint8_t ch, std::uint8_t colour) {
    cells_[static_cast<std::size_t>(row) * max_cols + col] = Cell{ch, colour};
    if (is_graphics()) put_glyph(row, col, ch, colour);
    if (trace_) [[unlikely]]
        trace_->character(row, col, ch, colour);
}

// Works on copies of the cursor position, so the cursor itself does not move. With 80 columns,
// five characters from column 78 put two on that row and three on the next; after the last row the
// rest are dropped, with no scrolling.
void Video::write_char(std::uint8_t ch, std::uint8_t colour, int count) {
    int row = cur_row_, col = cur_col_;
    const int cols_now = cols();
    for (int i = 0; i < count; ++i) {
        if (col >= cols_now) {
            col = 0;
            ++row;
        }
        if (row >= rows) break;
        put_cell(row, col, ch, colour);
        ++col;
    }
    touch();
}

void Video::write_text(int row, int col, std::string_view text, std::uint8_t colour) {
    if (text.empty()) return;
    // Stops before the last character, which goes through set_cursor and write_char below. With 80
    // columns and "ABCDE" at column 78, C and D both land in column 0 of the next row, the later
    // over the earlier.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // Each character alone as write_char puts it: past the last column it goes
        // to the start of the next row, past the last row nowhere.
        int r = std::clamp(row, 0, 255), c = std::clamp(col + static_cast<int>(i), 0, 255);
        if (c >= cols()) {
            c = 0;
            ++r;
        }
        if (r >= rows) continue;
        put_cell(r, c, static_cast<std::uint8_t>(text[i]), colour);
    }
    set_cursor(row, col + static_cast<int>(text.size()) - 1);
    write_char(static_cast<std::uint8_t>(text.back()), colour, 1);
}

void Video::set_palette_register(int index, std::uint8_t value) {
    // Keeps the six bits ega_rgb reads. No pixel changes, because pixels hold colour numbers and
    // colour_rgb looks up the palette when asked.
    palette_[index & 15] = value & 63;
    touch();
}

namespace {

// n colours masked to the mode's, eight a step; from and to do not overlap.
void copy_masked(std::uint8_t* to, const std::uint8_t* from, int n, std::uint8_t mask) {
    const std::uint64_t masks = in_every_byte(mask);
    const auto copy8 = [masks](std::uint8_t* dst, const std::uint8_t* src) {
        std::uint64_t eight;
        std::memcpy(&eight, src, 8);
        eight &= masks;
        std::memcpy(dst, &eight, 8);
    };
    // Short runs go byte by byte, as the closing step at n - 8 would start before the buffer.
    if (n < 8) {
        for (; n > 0; --n) *to++ = *from++ & mask;
        return;
    }
    for (int i = 0; i + 8 <= n; i += 8) copy8(to + i, from + i);
    // For n = 12 the loop copies 0 to 7 and this copies 4 to 11. Bytes copied twice come out the
    // same because from is unchanged.
    copy8(to + n - 8, from + n - 8);  // the last eight, over some already written with the same
}

}  // namespace

void Video::set_pixel_block(int x, int y, int width, int height, const std::uint8_t* colours) {
    // Rejecting a block wholly off the left or top here also keeps -x and -y below from
    // overflowing.
    if (width <= 0 || height <= 0 || x >= facts_.width || y >= facts_.height || x <= -width || y <= -height) return;
    // At x = 316 in a 320-pixel mode, a block 10 wide has first 0 and last 4; at x = -3 it has
    // first 3 and last 10.
    const int first = std::max(0, -x), last = std::min(width, facts_.width - x);    // columns, last one past
    const int top = std::max(0, -y), bottom = std::min(height, facts_.height - y);  // rows, bottom one past
    // Also catches a negative x in text modes, where the width is 0: x = -3 gives first 3 and last
    // at most 3.
    if (first >= last || top >= bottom) return;
    if (any_due_) {
        const int h = facts_.cell_height;
        // Only cells the block touches are painted, before it is written; a cell left waiting
        // would later be drawn over it. Pixels 6 to 17 touch columns 0 to 2.
        for (int r = (y + top) / h; r <= (y + bottom - 1) / h; ++r) {
            for (int c = (x + first) / 8; c <= (x + last - 1) / 8; ++c) {
                const std::size_t cell = static_cast<std::size_t>(r) * max_cols + c;
                if (due_[cell].state != DueCell::drawn) draw_due_cell(cell);
            }
        }
    }
    const std::size_t w = static_cast<std::size_t>(facts_.width);
    std::uint8_t* to = pixels_.data() + static_cast<std::size_t>(y + top) * w + static_cast<std::size_t>(x + first);
    const std::uint8_t* from = colours + static_cast<std::size_t>(top) * width + first;
    // The source moves on by the full width even when the block is clipped, as its rows are stored
    // whole.
    for (int row = top; row < bottom; ++row, to += w, from += width) copy_masked(to, from, last - first, colour_mask());
    touch();
}

void Video::fill_pixels(std::uint8_t colour) {
    // Every pixel is about to be replaced, so waiting cells are dropped rather than drawn; left
    // waiting, they would later cover the fill.
    due_.fill(DueCell{});
    any_due_ = false;
    std::fill(pixels_.begin(), pixels_.end(), colour & colour_mask());
    touch();
}

// Only mode 16 goes through palette_; the other modes use fixed colours, so set_palette_register
// does not alter them.
Rgb Video::colour_rgb(int colour) const {
    switch (mode_) {
        case 16: return ega_rgb(palette_[colour & 15]);
        case 6: return (colour & 1) ? Rgb{0xFF, 0xFF, 0xFF} : Rgb{0, 0, 0};
        case 5: {
            // BIOS default for mode 5: background black, then cyan, magenta, white.
            static constexpr Rgb p[4] = {{0, 0, 0}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF}};
            return p[colour & 3];
        }
        case 7: {
            const int c = colour & 15;
            if (c == 0) return Rgb{0, 0, 0};
            // Colours 1 to 7 are grey, and 8 to 15, with the intensity bit set, are white.
            return (c & 8) ? Rgb{0xFF, 0xFF, 0xFF} : Rgb{0xAA, 0xAA, 0xAA};
        }
        default: return text_rgb(colour);
    }
}

}  // namespace pc
