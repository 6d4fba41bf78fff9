// SPDX-License-Identifier: MIT
// The console of gusherquest on the PC layer: modes, text, lines, keys, clock, end.
#include "oil/console.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pc/machine.h"

namespace oil {

namespace {

constexpr std::uint8_t text_attribute = 0x07;  // white on black
constexpr std::size_t longest_reply = 255;

// The game's own clock figures: 1193180 / 65536 ticks a second, and its seconds a
// tick as written out. They are not the BIOS rate pc::ticks_per_second (1193182 /
// 65536): the seconds seed every prospect, and a kept run depends on these values.
constexpr double game_ticks_per_second = 18.20648193359375;
constexpr double game_seconds_per_tick = 0.0549254932197992;

// Pixel coordinates beyond this are pulled in along the line before it is drawn.
constexpr double far_pixel = 1 << 26;

[[noreturn]] void fail(ErrorPosition at) { throw RuntimeError{bad_argument_error, at}; }

// The first field of a reply: leading blanks skipped, up to the first comma.
std::string first_field(const std::string& line) {
    const auto start = line.find_first_not_of(" \t\n");
    if (start == std::string::npos) return "";
    const auto comma = line.find(',', start);
    return line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
}

}  // namespace

Console::Console(pc::Machine& machine)
    : machine_(machine),
      start_mode_(machine.video.mode()),
      start_shape_(machine.video.cursor_shape()) {
    auto& video = machine_.video;
    // Whatever mode the program finds counts as one of ours when it is one.
    mode_known_ = true;
    if (video.mode() == 6) {
        mode_ = mono_graphics_mode;
        text_colour_ = 1;
    } else if (video.mode() == 16) {
        mode_ = colour_graphics_mode;
    } else {
        mode_ = text_mode;
        mode_known_ = video.mode() == bios_mode(text_mode);
    }
    row_ = std::clamp(video.cursor_row() + 1, 1, last_text_row);
    col_ = std::clamp(video.cursor_col() + 1, 1, screen_cols);
}

int Console::bios_mode(ScreenMode mode) const {
    switch (mode) {
        case text_mode: return machine_.video.adapter() == pc::AdapterKind::mono ? 7 : 2;
        case mono_graphics_mode: return 6;
        case colour_graphics_mode: return 16;
    }
    fail(at_set_screen_mode);
}

void Console::set_screen_mode(ScreenMode mode) {
    const int bios = bios_mode(mode);
    if (mode_known_ && mode == mode_) return;
    if (!machine_.video.set_mode(bios)) fail(at_set_screen_mode);
    mode_ = mode;
    mode_known_ = true;
    row_ = col_ = 1;
    text_colour_ = mode == mono_graphics_mode ? 1 : 15;
    for (int i = 0; i < 16; ++i)
        machine_.video.set_palette_register(i, static_cast<std::uint8_t>(default_palette[i]));
    window_.reset();
    fixed_screen_ = false;
    show_cursor(false);
    sync_cursor();
}

std::uint8_t Console::blank_fill() const { return mode_ == text_mode ? text_attribute : 0; }

void Console::clear_screen() {
    machine_.video.scroll(true, 0, blank_fill(), 0, 0, screen_rows - 1, screen_cols - 1);
    row_ = col_ = 1;
    sync_cursor();
}

void Console::set_text_colour(int colour) {
    if (mode_ != colour_graphics_mode || colour < 0 || colour > 15) fail(at_set_text_colour);
    text_colour_ = colour;
}

void Console::load_palette(const Palette& values) {
    for (int v : values)
        if (v < -1 || v > 63) fail(at_load_palette);
    // The registers only exist in the EGA mode; a mode change reloads the default.
    if (mode_ != colour_graphics_mode) return;
    for (int i = 0; i < 16; ++i)
        if (values[i] >= 0) machine_.video.set_palette_register(i, static_cast<std::uint8_t>(values[i]));
}

void Console::set_window(float x1, float y1, float x2, float y2) {
    if (x1 == x2 || y1 == y2 || !std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) ||
        !std::isfinite(y2))
        fail(at_set_window);
    window_ = Window{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void Console::draw_line(double x1, double y1, double x2, double y2, int colour, int style) {
    auto& video = machine_.video;
    if (mode_ == text_mode || colour < 0) fail(at_draw_line);
    const int width = video.width(), height = video.height();

    // World to pixel, rounding ties to even (nearbyint in the default mode).
    auto column_of = [&](double x) {
        return window_ ? (x - window_->xmin) * (width - 1) / (window_->xmax - window_->xmin) : x;
    };
    auto row_of = [&](double y) {
        return window_ ? (height - 1) - (y - window_->ymin) * (height - 1) / (window_->ymax - window_->ymin)
                       : y;
    };
    double c1d = column_of(x1), r1d = row_of(y1), c2d = column_of(x2), r2d = row_of(y2);
    if (std::isnan(c1d) || std::isnan(r1d) || std::isnan(c2d) || std::isnan(r2d)) fail(at_draw_line);

    // Ends far off the screen are first pulled in along the line to a square
    // much larger than the screen (Liang-Barsky), which keeps the integer steps
    // below small; mask_skip keeps the mask in step with the original first end.
    std::int64_t mask_skip = 0;
    if (std::max({std::fabs(c1d), std::fabs(r1d), std::fabs(c2d), std::fabs(r2d)}) > far_pixel) {
        double t0 = 0, t1 = 1;
        const double dc = c2d - c1d, dr = r2d - r1d;
        auto clip = [&](double p, double q) {  // the part where p * t <= q
            if (p == 0) return q >= 0;
            const double t = q / p;
            if (p < 0) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
            return t0 <= t1;
        };
        if (!(clip(-dc, c1d + far_pixel) && clip(dc, far_pixel - c1d) && clip(-dr, r1d + far_pixel) &&
              clip(dr, far_pixel - r1d)))
            return;  // nowhere near the screen
        mask_skip = static_cast<std::int64_t>(std::nearbyint(t0 * std::max(std::fabs(dc), std::fabs(dr))));
        c2d = c1d + t1 * dc;
        r2d = r1d + t1 * dr;
        c1d += t0 * dc;
        r1d += t0 * dr;
    }
    auto pixel = [](double v) {
        return static_cast<std::int64_t>(std::nearbyint(std::clamp(v, -far_pixel, far_pixel)));
    };
    const std::int64_t c1 = pixel(c1d), r1 = pixel(r1d);
    const std::int64_t c2 = pixel(c2d), r2 = pixel(r2d);

    // Step i (0 to n) of the line lies i pixels along its major axis from the
    // first end; the minor offset is i * minor / n rounded half up. The mask bit
    // of step i is bit 15 - i mod 16, whether or not the pixel is on the screen,
    // so only the steps whose major coordinate is on the screen need visiting.
    const bool x_major = std::llabs(c2 - c1) >= std::llabs(r2 - r1);
    const std::int64_t major1 = x_major ? c1 : r1, major2 = x_major ? c2 : r2;
    const std::int64_t minor1 = x_major ? r1 : c1, minor2 = x_major ? r2 : c2;
    const std::int64_t major_limit = x_major ? width : height;
    const std::int64_t minor_limit = x_major ? height : width;
    const std::int64_t n = std::llabs(major2 - major1);
    const std::int64_t major_step = major2 >= major1 ? 1 : -1;
    const std::int64_t minor_len = std::llabs(minor2 - minor1);
    const std::int64_t minor_step = minor2 >= minor1 ? 1 : -1;

    std::int64_t first = 0, last = n;
    if (major_step > 0) {
        first = std::max(first, -major1);
        last = std::min(last, major_limit - 1 - major1);
    } else {
        first = std::max(first, major1 - (major_limit - 1));
        last = std::min(last, major1);
    }
    const auto mask = static_cast<std::uint16_t>(style);
    const auto ink = static_cast<std::uint8_t>(colour & 15);
    for (std::int64_t i = first; i <= last; ++i) {
        if (((mask >> (15 - (i + mask_skip) % 16)) & 1) == 0) continue;
        const std::int64_t offset = n == 0 ? 0 : (2 * i * minor_len + n) / (2 * n);
        const std::int64_t minor = minor1 + minor_step * offset;
        if (minor < 0 || minor >= minor_limit) continue;
        const std::int64_t major = major1 + major_step * i;
        const auto x = static_cast<int>(x_major ? major : minor);
        const auto y = static_cast<int>(x_major ? minor : major);
        video.set_pixel(x, y, ink);
    }
}

void Console::check_break() {
    // Ctrl-Break ends the program quietly, the way end_program does.
    if (machine_.take_break()) end_program();
}

void Console::sync_cursor() { machine_.video.set_cursor(row_ - 1, col_ - 1); }

void Console::show_cursor(bool visible) {
    pc::CursorShape shape = machine_.video.cursor_shape();
    shape.set_hidden(!visible);
    machine_.video.set_cursor_shape(shape);
}

void Console::next_row() {
    col_ = 1;
    if (row_ < last_text_row) {
        ++row_;
        return;
    }
    if (fixed_screen_) return;
    // Row 1 stays put: the game keeps its headline there.
    machine_.video.scroll(true, 1, blank_fill(), 1, 0, last_text_row - 1, screen_cols - 1);
}

void Console::write_char(std::uint8_t ch) {
    if (fixed_screen_ && row_ == last_text_row) return;
    auto& video = machine_.video;
    video.set_cursor(row_ - 1, col_ - 1);
    video.write_char(ch, mode_ == text_mode ? text_attribute : static_cast<std::uint8_t>(text_colour_));
    if (++col_ > screen_cols) next_row();
    sync_cursor();
}

void Console::print_text(const std::string& text) {
    check_break();
    if ((col_ - 1) + static_cast<std::int64_t>(text.size()) > screen_cols) end_line();
    for (char c : text) write_char(static_cast<std::uint8_t>(c));
}

void Console::print_number(double value) { print_text(format_number(value)); }

void Console::print_formatted(const std::string& format, double value) {
    if (format.empty() || format.find_first_not_of('#') != std::string::npos) fail(at_print_formatted);
    const double whole = std::nearbyint(value);
    if (!(std::fabs(whole) < 1e15)) fail(at_print_formatted);
    std::string digits = std::to_string(static_cast<std::int64_t>(whole));
    if (digits.size() > format.size()) {
        digits.insert(0, "%");  // does not fit its field: marked, shown whole
    } else {
        digits.insert(0, format.size() - digits.size(), ' ');
    }
    print_text(digits);
}

void Console::end_line() {
    next_row();
    sync_cursor();
}

void Console::locate(int row, int col) {
    if (row < 1 || row > last_text_row || col < 1 || col > screen_cols) fail(at_locate);
    row_ = row;
    col_ = col;
    sync_cursor();
}

std::string Console::poll_key() {
    check_break();
    if (!machine_.key_waiting()) return "";
    check_break();  // a break arrives with a 0000 key of its own
    const pc::Key key = machine_.read_key();
    if (key.two_code()) return std::string{'\0', static_cast<char>(key.scan)};
    return std::string(1, static_cast<char>(key.code));
}

pc::Key Console::wait_key() {
    // Polling rather than a blocking read, so that Ctrl-Break is seen while the
    // player has not typed anything; the machine naps between empty tests.
    while (!machine_.key_waiting()) check_break();
    check_break();
    return machine_.read_key();
}

void Console::rub_out() {
    if (col_ > 1) {
        --col_;
    } else if (row_ > 1) {
        --row_;
        col_ = screen_cols;
    }
    auto& video = machine_.video;
    video.set_cursor(row_ - 1, col_ - 1);
    video.write_char(' ', mode_ == text_mode ? text_attribute : static_cast<std::uint8_t>(text_colour_));
    sync_cursor();
}

bool Console::room_for_reply() const {
    // A character in column 80 moves the cursor on to the next row at once.
    if (!fixed_screen_) return true;
    return row_ < last_text_row - 1 || (row_ == last_text_row - 1 && col_ < screen_cols);
}

std::string Console::input_line(const std::string& prompt) {
    print_text(prompt);
    print_text("? ");
    show_cursor(true);
    std::string line;
    for (;;) {
        const pc::Key key = wait_key();
        if (key.two_code()) {
            if (key.scan == pc::scan::left && !line.empty()) {
                line.pop_back();
                rub_out();
            }
        } else if (key.code == pc::key::backspace) {
            if (!line.empty()) {
                line.pop_back();
                rub_out();
            }
        } else if (key.code == pc::key::escape) {
            for (; !line.empty(); line.pop_back()) rub_out();
        } else if (key.code == pc::key::enter) {
            break;
        } else if (key.code >= 32 && key.code <= 126 && line.size() < longest_reply && room_for_reply()) {
            line += static_cast<char>(key.code);
            write_char(key.code);
        }
    }
    show_cursor(false);
    end_line();
    return first_field(line);
}

float Console::clock_seconds() { return to_single(machine_.ticks() * game_seconds_per_tick); }

void Console::delay_seconds(double seconds) {
    const double changes = std::nearbyint(seconds * game_ticks_per_second);
    // Reading the clock sleeps until it moves in a live run, so this does not spin.
    std::uint32_t last = machine_.ticks();
    for (double seen = 0; seen < changes;) {
        check_break();
        const std::uint32_t now = machine_.ticks();
        if (now != last) {
            ++seen;
            last = now;
        }
    }
}

void Console::end_program() {
    auto& video = machine_.video;
    for (int i = 0; i < 16; ++i)
        video.set_palette_register(i, static_cast<std::uint8_t>(default_palette[i]));
    // A mode change clears the screen and homes the cursor; in the same mode the
    // cursor stays below the last output, where the shell goes on.
    if (video.mode() != start_mode_) video.set_mode(start_mode_);
    video.set_cursor_shape(start_shape_);
    machine_.exit(0);
}

void Console::report_error(const RuntimeError& error) {
    // Also on standard output: going back to the start-up mode may clear the screen.
    machine_.dos.write_stdout("Error" + format_number(error.number) + " at pgm-ctr:" +
                              format_number(error.position) + "\n");
    fixed_screen_ = false;  // the report is the last thing shown: it may scroll
    if (col_ != 1) end_line();
    print_text("Error");
    print_number(error.number);
    print_text(" at pgm-ctr:");
    print_number(error.position);
    end_line();
    end_program();
}

void print_line(Console& console, const std::vector<std::string>& items) {
    for (const auto& item : items) console.print_text(item);
    console.end_line();
}

void run_program(pc::Machine& machine, const std::function<void(Console&)>& body) {
    Console console(machine);
    try {
        body(console);
    } catch (const RuntimeError& error) {
        console.report_error(error);
    }
    console.end_program();
}

}  // namespace oil
