// SPDX-License-Identifier: MIT
// The console of gusherquest: screen modes, text output, lines in world
// coordinates, keyboard, clock, delay, random numbers and the program's end.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "oil/numbers.h"
#include "oil/string_ops.h"

#include "pc/keyboard.h"
#include "pc/video.h"

namespace pc {
class Machine;
}

namespace oil {

enum class ScreenMode { text_mode, mono_graphics_mode, colour_graphics_mode };
using enum ScreenMode;

inline constexpr int screen_rows = 25;     // row 25 is never written
inline constexpr int last_text_row = 24;
inline constexpr int screen_cols = 80;

// EGA 6-bit rgbRGB values for colour numbers 0 to 15; -1 in load_palette leaves one.
using Palette = std::array<int, 16>;
// The adapter's palette at start-up.
inline const Palette default_palette = [] {
    Palette p{};
    const auto& ega = pc::default_ega_palette();
    std::copy(ega.begin(), ega.end(), p.begin());  // the browser build lacks std::ranges::copy
    return p;
}();

// Style masks of draw_line (16 bits, bit 15 for the first pixel).
inline constexpr int solid_style = -1;
inline constexpr int dotted_style = -21846;  // 1010 1010 1010 1010

// Where a run-time error of the console was raised; printed after " at pgm-ctr:".
// Errors of the arithmetic (to_int, to_single, divide) and of the string
// operations report 0.
enum ErrorPosition {
    at_locate = 1, at_set_screen_mode, at_set_text_colour, at_load_palette, at_set_window,
    at_draw_line, at_print_formatted,
};

// One instance per run, holding the machine it drives. Rows and columns count
// from 1. Every operation that cannot go on throws RuntimeError.
class Console {
public:
    explicit Console(pc::Machine& machine);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Screen control.
    // A request for the current mode keeps everything; another mode clears the
    // screen and resets cursor, text colour, palette and window.
    void set_screen_mode(ScreenMode mode);
    void clear_screen();
    void set_text_colour(int colour);  // colour_graphics_mode only, 0 to 15
    void load_palette(const Palette& values);
    // World coordinates for draw_line: x grows to the right, y upwards.
    void set_window(float x1, float y1, float x2, float y2);
    // Both end pixels; style is the 16-bit mask repeated along the line. Pieces
    // off the screen are clipped. Without a window the points are pixels.
    void draw_line(double x1, double y1, double x2, double y2, int colour, int style);

    // Text output. Items that do not fit on the rest of the row start on the next.
    void print_text(const std::string& text);
    void print_number(double value);  // pass stored values (int16_t or float)
    // Format "##" (any run of '#'): the whole value right-aligned in that many columns.
    void print_formatted(const std::string& format, double value);
    void end_line();
    void locate(int row, int col);
    int cursor_row() const { return row_; }

    // The prospect screen keeps its map in place: while the screen is fixed,
    // output never scrolls and never writes row 24. A character that would land
    // there is dropped, an end_line there leaves the cursor where it is, and
    // input_line takes no character that would move the cursor onto it. A mode
    // change ends it.
    void set_fixed_screen(bool fixed) { fixed_screen_ = fixed; }

    // Keyboard. Ctrl-Break ends the program quietly at the next print, key or
    // delay operation, so that it also works while the game waits for a key.
    // poll_key: "" when no key waits, one character, or "\0" and the scan code.
    std::string poll_key();
    // Prints prompt and "? ", reads a line, returns its first field. The reply
    // takes at most 255 characters, and on a fixed screen no more than fit
    // before row 24.
    std::string input_line(const std::string& prompt);

    // Clock, delay and randomness.
    float clock_seconds();
    void delay_seconds(double seconds);
    void seed_random(float value) { random_.seed(value); }
    double rnd() { return random_.next(); }

    // Reloads the default palette, restores the start-up mode and cursor, ends.
    [[noreturn]] void end_program();
    // The run-time error report on a new row, then the end as end_program.
    [[noreturn]] void report_error(const RuntimeError& error);

private:
    struct Window {
        double xmin, ymin, xmax, ymax;
    };

    void check_break();
    pc::Key wait_key();
    void write_char(std::uint8_t ch);
    void rub_out();  // removes the character before the cursor
    bool room_for_reply() const;  // one more typed character keeps the cursor above row 24 when fixed
    void next_row();
    void show_cursor(bool visible);
    void sync_cursor();
    std::uint8_t blank_fill() const;
    int bios_mode(ScreenMode mode) const;

    pc::Machine& machine_;
    int start_mode_;
    pc::CursorShape start_shape_;

    ScreenMode mode_ = text_mode;
    bool mode_known_ = false;  // false while the start-up mode is none of ours
    bool fixed_screen_ = false;
    int row_ = 1, col_ = 1;
    int text_colour_ = 15;
    std::optional<Window> window_;
    RandomGenerator random_;
};

// Prints the items in turn, as print_text does (an item that does not fit on the
// rest of the row starts on the next), then ends the line.
void print_line(Console& console, const std::vector<std::string>& items);
inline void print_line(Console& console, const std::string& text) { print_line(console, std::vector{text}); }

// Runs body on a fresh console; a RuntimeError is reported, and the program
// always ends through end_program (pc::ProgramEnd reaches pc::run).
[[noreturn]] void run_program(pc::Machine& machine, const std::function<void(Console&)>& body);

}  // namespace oil
