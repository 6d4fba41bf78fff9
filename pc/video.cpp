// The adapter's memory and the BIOS video services that work on it.
#include "pc/video.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "pc/font.h"

namespace pc {

namespace {

constexpr Rgb cga_colours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

ModeFacts info_of(int mode) {
    switch (mode) {
        case 5: return {true, 40, 320, 200, 8, 4};
        case 6: return {true, 80, 640, 200, 8, 2};
        case 16: return {true, 80, 640, 350, 14, 16};
        default: return {false, 80, 0, 0, 14, 16};  // 2, 3, 7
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

Rgb ega_rgb(std::uint8_t v) {
    auto level = [v](int high_bit, int low_bit) {
        return static_cast<std::uint8_t>(((v >> high_bit) & 1) * 0xAA + ((v >> low_bit) & 1) * 0x55);
    };
    return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

Rgb text_rgb(int colour) { return cga_colours[colour & 15]; }

const std::array<std::uint8_t, 16>& default_ega_palette() {
    static const std::array<std::uint8_t, 16> p{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    return p;
}

Video::Video(AdapterKind kind) : kind_(kind), cells_(rows * max_cols) {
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
    if (!supports(mode)) return false;
    mode_ = mode;
    const ModeFacts m = info_of(mode);
    facts_ = m;
    pixels_.assign(static_cast<std::size_t>(m.width) * m.height, 0);
    blank_due_.fill(0);
    any_blank_due_ = false;
    const std::uint8_t blank_attr = m.graphics ? 0 : 0x07;
    const std::uint8_t blank_ch = m.graphics ? 0 : 0x20;
    std::fill(cells_.begin(), cells_.end(), Cell{blank_ch, blank_attr});
    palette_ = default_ega_palette();
    cur_row_ = cur_col_ = 0;
    // Cursor lines in the 14-line character cell, as an EGA sets them.
    shape_ = CursorShape{11, 12};
    touch();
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
    if (top > bottom || left > right) return;
    const int lines = bottom - top + 1;
    if (n <= 0 || n >= lines) {
        blank_cells(top, left, bottom, right, fill);
        touch();
        return;
    }
    const bool g = is_graphics();
    if (g && any_blank_due_) draw_due_blanks();  // the pixels move with their cells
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
        for (int r = top; r + n <= bottom; ++r) move_row(r, r + n);
        blank_cells(bottom - n + 1, left, bottom, right, fill);
    } else {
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
            if ((bits >> (7 - x)) & 1) pixels |= std::uint64_t{0xFF} << shift;
        }
        m[static_cast<std::size_t>(bits)] = pixels;
    }
    return m;
}();

// One byte of v in every byte of a word.
constexpr std::uint64_t in_every_byte(std::uint8_t v) { return 0x0101010101010101ull * v; }

}  // namespace

void Video::blank_cells(int top, int left, int bottom, int right, std::uint8_t fill) {
    const bool g = is_graphics();
    const Cell blank = g ? Cell{0, 0} : Cell{0x20, fill};
    for (int r = top; r <= bottom; ++r) {
        Cell* const row = &cells_[static_cast<std::size_t>(r) * max_cols];
        std::fill(row + left, row + right + 1, blank);
    }
    if (!g) return;
    const auto due = static_cast<std::uint8_t>((fill & colour_mask()) + 1);
    for (int r = top; r <= bottom; ++r) {
        std::uint8_t* const row = &blank_due_[static_cast<std::size_t>(r) * max_cols];
        std::fill(row + left, row + right + 1, due);
    }
    any_blank_due_ = true;
}

void Video::draw_due_blank(std::size_t cell) const {
    const std::uint8_t due = blank_due_[cell];
    if (due == 0) return;
    blank_due_[cell] = 0;
    const int h = facts_.cell_height;
    const std::size_t w = static_cast<std::size_t>(facts_.width);
    const std::uint64_t eight = in_every_byte(static_cast<std::uint8_t>(due - 1));
    const auto row = static_cast<int>(cell / max_cols), col = static_cast<int>(cell % max_cols);
    std::uint8_t* line = pixels_.data() + static_cast<std::size_t>(row * h) * w + static_cast<std::size_t>(col) * 8;
    for (int y = 0; y < h; ++y, line += w) std::memcpy(line, &eight, 8);
}

void Video::draw_due_blanks() const {
    any_blank_due_ = false;
    for (std::size_t cell = 0; cell < blank_due_.size(); ++cell) draw_due_blank(cell);
}

void Video::put_glyph(int row, int col, std::uint8_t ch, std::uint8_t colour) {
    const int h = facts_.cell_height;
    const std::uint8_t* rows_of = glyph(h, ch).data();
    const std::uint64_t ink = in_every_byte(colour & colour_mask());
    const std::size_t w = static_cast<std::size_t>(facts_.width);
    std::uint8_t* line = pixels_.data() + static_cast<std::size_t>(row * h) * w + static_cast<std::size_t>(col) * 8;
    const std::size_t cell = static_cast<std::size_t>(row) * max_cols + col;
    const std::uint8_t due = blank_due_[cell];
    blank_due_[cell] = 0;
    if ((colour & 0x80) == 0 || due != 0) {
        // The glyph replaces the cell, or is exclusive-or'ed into a blank one's colour.
        const std::uint64_t under = (colour & 0x80) != 0 ? in_every_byte(static_cast<std::uint8_t>(due - 1)) : 0;
        for (int y = 0; y < h; ++y, line += w) {
            const std::uint64_t cell_pixels = under ^ (glyph_row_masks[rows_of[y]] & ink);
            std::memcpy(line, &cell_pixels, 8);
        }
        return;
    }
    for (int y = 0; y < h; ++y, line += w) {
        std::uint64_t cell_pixels;
        std::memcpy(&cell_pixels, line, 8);
        cell_pixels ^= glyph_row_masks[rows_of[y]] & ink;
        std::memcpy(line, &cell_pixels, 8);
    }
}

void Video::write_char(std::uint8_t ch, std::uint8_t colour, int count) {
    int row = cur_row_, col = cur_col_;
    const bool g = is_graphics();
    const int cols_now = cols();
    for (int i = 0; i < count; ++i) {
        if (col >= cols_now) {
            col = 0;
            ++row;
        }
        if (row >= rows) break;
        cells_[static_cast<std::size_t>(row) * max_cols + col] = Cell{ch, colour};
        if (g) put_glyph(row, col, ch, colour);
        ++col;
    }
    touch();
}

void Video::write_text(int row, int col, std::string_view text, std::uint8_t colour) {
    if (text.empty()) return;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // Each character alone as write_char puts it: past the last column it goes
        // to the start of the next row, past the last row nowhere.
        int r = std::clamp(row, 0, 255), c = std::clamp(col + static_cast<int>(i), 0, 255);
        if (c >= cols()) {
            c = 0;
            ++r;
        }
        if (r >= rows) continue;
        cells_[static_cast<std::size_t>(r) * max_cols + c] = Cell{static_cast<std::uint8_t>(text[i]), colour};
        if (is_graphics()) put_glyph(r, c, static_cast<std::uint8_t>(text[i]), colour);
    }
    set_cursor(row, col + static_cast<int>(text.size()) - 1);
    write_char(static_cast<std::uint8_t>(text.back()), colour, 1);
}

void Video::set_palette_register(int index, std::uint8_t value) {
    palette_[index & 15] = value & 63;
    touch();
}

void Video::set_pixel_run(int x, int y, const std::uint8_t* colours, int count) {
    if (y < 0 || y >= facts_.height) return;
    const int first = std::max(0, -x);
    const int last = std::min(count, facts_.width - x);  // one past
    if (first >= last) return;
    if (any_blank_due_) {
        const std::size_t row_cells = static_cast<std::size_t>(y / facts_.cell_height) * max_cols;
        for (int c = (x + first) / 8; c <= (x + last - 1) / 8; ++c) draw_due_blank(row_cells + c);
    }
    std::uint8_t* to = &pixels_[static_cast<std::size_t>(y) * facts_.width + x + first];
    const std::uint8_t* from = colours + first;
    const std::uint8_t mask = colour_mask();
    const std::uint64_t masks = in_every_byte(mask);
    int n = last - first;
    // Eight pixels a step; the colours are masked as they are copied.
    for (; n >= 8; n -= 8, from += 8, to += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, from, 8);
        eight &= masks;
        std::memcpy(to, &eight, 8);
    }
    for (; n > 0; --n) *to++ = *from++ & mask;
    touch();
}

void Video::fill_pixels(std::uint8_t colour) {
    blank_due_.fill(0);
    any_blank_due_ = false;
    std::fill(pixels_.begin(), pixels_.end(), colour & colour_mask());
    touch();
}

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
            return (c & 8) ? Rgb{0xFF, 0xFF, 0xFF} : Rgb{0xAA, 0xAA, 0xAA};
        }
        default: return text_rgb(colour);
    }
}

}  // namespace pc
