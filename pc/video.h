// SPDX-License-Identifier: MIT
// The video adapter: modes, text cells, pixels, palette, cursor, and the BIOS video services.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class ScreenTrace;

enum class AdapterKind { vga, ega, cga, mono };

// Display type numbers reported by the configuration query.
int display_type_of(AdapterKind kind);

struct Cell {
    std::uint8_t ch = 0;
    std::uint8_t attr = 0;
    bool operator==(const Cell&) const = default;
};

struct CursorShape {
    std::uint8_t start = 6;  // scan lines; bit 5 of start set hides the cursor
    std::uint8_t end = 7;
    bool hidden() const { return (start & hide_bit) != 0; }
    // Hides or shows the cursor, keeping its scan lines.
    void set_hidden(bool hide) { start = static_cast<std::uint8_t>(hide ? start | hide_bit : start & ~hide_bit); }

    static constexpr std::uint8_t hide_bit = 0x20;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// EGA 6-bit rgbRGB palette value to screen colour (levels 0x00, 0x55, 0xAA, 0xFF).
Rgb ega_rgb(std::uint8_t value);
// The sixteen colours of a text attribute nibble (CGA/EGA default colours).
Rgb text_rgb(int colour);
// The EGA power-on palette registers for mode 16.
const std::array<std::uint8_t, 16>& default_ega_palette();

// The EGA's character cell, in its text modes and mode 16: this many pixels. The
// pictures of text modes are drawn with it.
inline constexpr int text_cell_width = 8;
inline constexpr int text_cell_height = 14;

// What a video mode is: character grid, pixels, glyph height and colours.
struct ModeFacts {
    bool graphics = false;
    int cols = 80, width = 0, height = 0, cell_height = text_cell_height, colours = 16;
};

// One adapter. Text modes keep a 80 x 25 grid of cells; graphics modes keep a
// colour number per pixel plus a grid of the characters last written through the
// BIOS character service, so that text on a graphics screen can still be read.
class Video {
public:
    static constexpr int rows = 25;
    static constexpr int max_cols = 80;

    explicit Video(AdapterKind kind = AdapterKind::vga);

    AdapterKind adapter() const { return kind_; }
    bool supports(int mode) const;

    // INT 10h AH=00h. False (and nothing changes) for a mode this adapter cannot show.
    bool set_mode(int mode);
    int mode() const { return mode_; }
    bool is_graphics() const { return facts_.graphics; }
    int cols() const { return facts_.cols; }    // 80, or 40 in mode 5
    int width() const { return facts_.width; }  // pixels, 0 in text modes
    int height() const { return facts_.height; }
    int cell_height() const { return facts_.cell_height; }  // glyph height used for characters in this mode
    int colours() const { return facts_.colours; }          // colours a pixel can take: 2, 4 or 16 (16 in text modes)

    // INT 10h AH=01h / AH=03h.
    void set_cursor_shape(CursorShape shape);
    CursorShape cursor_shape() const { return shape_; }
    // INT 10h AH=02h / AH=03h (page 0). Inline: text is written a character at a time.
    void set_cursor(int row, int col) {
        cur_row_ = std::clamp(row, 0, 255);
        cur_col_ = std::clamp(col, 0, 255);
        touch();
    }
    int cursor_row() const { return cur_row_; }
    int cursor_col() const { return cur_col_; }

    // INT 10h AH=06h (up) / AH=07h (down). n = 0 or n larger than the window blanks
    // it. fill is an attribute in text modes and a colour in graphics modes.
    void scroll(bool up, int n, std::uint8_t fill, int top, int left, int bottom, int right);
    // INT 10h AH=09h: ch, count times from the cursor on, cursor not moved. In
    // graphics modes the glyph replaces its cell (glyph in colour, rest 0), or with
    // bit 7 of colour set the glyph pixels are exclusive-or'ed into the cell.
    void write_char(std::uint8_t ch, std::uint8_t colour, int count = 1);
    // Each character of text at (row, col + its index), as set_cursor then
    // write_char once for each: the cursor is left on the last one.
    void write_text(int row, int col, std::string_view text, std::uint8_t colour);

    // INT 10h AX=1000h: one palette register (mode 16), 6-bit value.
    void set_palette_register(int index, std::uint8_t value);
    // INT 10h AX=1007h, the register read back. For tests: no game reads its palette
    // (README, "Kept for tests").
    std::uint8_t palette_register(int index) const { return palette_[index & 15]; }

    const Cell& cell(int row, int col) const { return cells_[row * max_cols + col]; }
    std::uint8_t pixel(int x, int y) const {
        if (any_due_) draw_due_cells();
        return pixels_[static_cast<std::size_t>(y) * facts_.width + x];
    }
    // Ignores points off the screen. Inline: the drawing library sets pixels one by one.
    void set_pixel(int x, int y, std::uint8_t colour) {
        if (x < 0 || y < 0 || x >= facts_.width || y >= facts_.height) return;
        if (any_due_) draw_due_cells();
        pixels_[static_cast<std::size_t>(y) * facts_.width + x] = colour & colour_mask();
        ++generation_;
    }
    // height rows of width colours each, the first row at (x, y), clipped to the screen.
    void set_pixel_block(int x, int y, int width, int height, const std::uint8_t* colours);
    void fill_pixels(std::uint8_t colour);
    // What a graphics colour number (or text colour) looks like right now.
    Rgb colour_rgb(int colour) const;

    // Changes on every write, so front ends can redraw only when something changed.
    std::uint64_t generation() const { return generation_; }
    void touch() { ++generation_; }

    // Character writes, blankings, scrolls and mode sets from now on are also
    // told to trace (nullptr: to nothing, the usual case).
    void record_to(ScreenTrace* trace) { trace_ = trace; }

private:
    void blank_cells(int top, int left, int bottom, int right, std::uint8_t fill);
    void put_glyph(int row, int col, std::uint8_t ch, std::uint8_t colour);
    // One character into the cell grid, and its glyph into the pixels in graphics modes.
    void put_cell(int row, int col, std::uint8_t ch, std::uint8_t colour);
    // In graphics modes a blanked character cell, or a character written over a
    // blank or in place of what was there, is drawn only when its pixels are next
    // needed (read, or drawn over in some other way): a scripted run blanks and
    // writes the same cells millions of times between two looks at the screen.
    struct DueCell {
        enum : std::uint8_t { drawn, blank, glyph } state = drawn;
        std::uint8_t under = 0;  // the blank's colour; a glyph's pixels are exclusive-or'ed into it
        std::uint8_t ch = 0, ink = 0;
    };
    void draw_due_cells() const;
    void draw_due_cell(std::size_t cell) const;
    // The colour bits a pixel of the current mode can hold.
    std::uint8_t colour_mask() const { return static_cast<std::uint8_t>(facts_.colours - 1); }

    AdapterKind kind_;
    int mode_ = 3;
    ModeFacts facts_;
    CursorShape shape_{};
    int cur_row_ = 0, cur_col_ = 0;
    std::vector<Cell> cells_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::array<DueCell, rows * max_cols> due_{};
    mutable bool any_due_ = false;
    std::array<std::uint8_t, 16> palette_{};
    std::uint64_t generation_ = 0;
    ScreenTrace* trace_ = nullptr;
};

}  // namespace pc
