// SPDX-License-Identifier: MIT
// The drawing library: shapes in view coordinates on the adapter's pixels, flood fill,
// images, and the library's own text output.
#include "pc/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace pc {
namespace {

// Exact ellipse and angle arithmetic needs more than 64 bits for the largest boxes.
__extension__ typedef __int128 Wide;

// Coordinates were 16-bit in the library this one stands in for. Saturating every
// screen coordinate to that range keeps all loops and products bounded for any input.
int saturate(long long v) { return static_cast<int>(std::clamp<long long>(v, -32768, 32767)); }

// Text colour after a mode change: light grey on black in text modes, the highest
// colour in graphics modes (colour 7 would not exist in the two-colour mode).
int default_text_colour(const Video& video) { return video.is_graphics() ? video.colours() - 1 : 7; }

// One axis-aligned ellipse in screen pixels, worked in half-pixel units so that boxes
// of odd and even size are treated alike: a pixel at x lies at u = 2x - (x1 + x2) from
// the centre, so u runs over -(w - 1) .. w - 1 in steps of 2 and the shape is
// symmetric about both axes of the box by construction.
struct EllipseBox {
    int x1, y1, x2, y2;  // x1 <= x2, y1 <= y2
    long long w, h;      // size in pixels

    EllipseBox(int ax, int ay, int bx, int by)
        : x1(std::min(ax, bx)),
          y1(std::min(ay, by)),
          x2(std::max(ax, bx)),
          y2(std::max(ay, by)),
          w(static_cast<long long>(x2) - x1 + 1),
          h(static_cast<long long>(y2) - y1 + 1) {}

    long long centre_x2() const { return static_cast<long long>(x1) + x2; }
    long long centre_y2() const { return static_cast<long long>(y1) + y2; }

    // The outermost u on the row at |v| = a: the largest u of the right parity with
    // (u / w)^2 + (a / h)^2 <= 1, i.e. inside the ellipse whose semi-axes reach the
    // outer edges of the box's border pixels. Never less than the innermost pixel, so
    // that every row of the box holds a piece of the outline, and the middle row (or
    // rows) always reaches the sides, so that very flat ellipses touch them too.
    long long reach(long long a) const {
        const long long parity = (w - 1) & 1;
        if (a == ((h - 1) & 1)) return w - 1;
        const Wide hh = static_cast<Wide>(h) * h;
        const Wide room = static_cast<Wide>(w) * w * (hh - static_cast<Wide>(a) * a);
        const long long limit = static_cast<long long>(room / hh);  // u * u <= limit
        long long u = static_cast<long long>(std::sqrt(static_cast<double>(limit)));
        while (u > 0 && u * u > limit) --u;
        while ((u + 1) * (u + 1) <= limit) ++u;
        if (((u - parity) & 1) != 0) --u;
        return std::clamp(u, parity, w - 1);
    }

    // The outline's run on the row at |v| = a, as u from inner to outer: it starts
    // one pixel past the end of the run of the row outside it, so consecutive rows
    // join diagonally or vertically and the outline has no gaps.
    std::pair<long long, long long> run(long long a) const {
        const long long outer = reach(a);
        if (a + 2 > h - 1) return {(w - 1) & 1, outer};
        return {std::min(reach(a + 2) + 2, outer), outer};
    }
};

// A direction in mathematical orientation (y up), in half-pixel units.
struct Direction {
    Wide x, y;
};

// 0 for angles in [0, pi), 1 for [pi, 2 pi).
int half_turn(const Direction& d) { return (d.y < 0 || (d.y == 0 && d.x < 0)) ? 1 : 0; }

// Whether the angle of a, counted from 0 to 2 pi, is smaller than that of b.
bool angle_less(const Direction& a, const Direction& b) {
    const int ha = half_turn(a), hb = half_turn(b);
    if (ha != hb) return ha < hb;
    return a.x * b.y - a.y * b.x > 0;
}

// d seen from s: the angle of the result is angle(d) - angle(s).
Direction relative_to(const Direction& s, const Direction& d) { return {s.x * d.x + s.y * d.y, s.x * d.y - s.y * d.x}; }

}  // namespace

Graphics::Graphics(Video& video)
    : video_(video),
      start_mode_(video.mode()),
      colour_(video.colours() - 1),
      text_colour_(default_text_colour(video)) {}

bool Graphics::set_video_mode(int mode) {
    if (!video_.set_mode(mode)) return false;
    origin_x_ = origin_y_ = 0;
    colour_ = video_.colours() - 1;
    pos_x_ = pos_y_ = 0;
    text_colour_ = default_text_colour(video_);
    background_ = 0;
    text_row_ = text_col_ = 0;
    return true;
}

void Graphics::restore_start_mode() { set_video_mode(start_mode_); }

VideoConfig Graphics::video_config() const {
    VideoConfig config;
    config.mode = video_.mode();
    config.width_px = video_.width();
    config.height_px = video_.height();
    config.text_cols = video_.cols();
    config.text_rows = Video::rows;
    config.colours = video_.colours();
    config.display_type = display_type_of(video_.adapter());
    return config;
}

void Graphics::set_view_origin(int x, int y) {
    origin_x_ = saturate(x);
    origin_y_ = saturate(y);
}

// Colour numbers wrap at the mode's number of colours, as the adapter's planes would.
void Graphics::set_colour(int colour) { colour_ = colour & (video_.colours() - 1); }

int Graphics::screen_x(int x) const { return saturate(static_cast<long long>(x) + origin_x_); }
int Graphics::screen_y(int y) const { return saturate(static_cast<long long>(y) + origin_y_); }

void Graphics::plot_screen(int x, int y) {
    if (x < 0 || y < 0 || x >= video_.width() || y >= video_.height()) return;
    video_.set_pixel(x, y, static_cast<std::uint8_t>(colour_));
}

void Graphics::span_screen(int y, long long x1, long long x2) {
    if (y < 0 || y >= video_.height()) return;
    const long long from = std::max<long long>(x1, 0);
    const long long to = std::min<long long>(x2, video_.width() - 1);
    for (long long x = from; x <= to; ++x) video_.set_pixel(static_cast<int>(x), y, static_cast<std::uint8_t>(colour_));
}

void Graphics::rectangle(bool filled, int x1, int y1, int x2, int y2) {
    if (!video_.is_graphics()) return;
    const int left = std::min(screen_x(x1), screen_x(x2)), right = std::max(screen_x(x1), screen_x(x2));
    const int top = std::min(screen_y(y1), screen_y(y2)), bottom = std::max(screen_y(y1), screen_y(y2));
    const int from_y = std::max(top, 0), to_y = std::min(bottom, video_.height() - 1);
    for (int y = from_y; y <= to_y; ++y) {
        if (filled || y == top || y == bottom) {
            span_screen(y, left, right);
        } else {
            plot_screen(left, y);
            plot_screen(right, y);
        }
    }
}

void Graphics::move_to(int x, int y) {
    pos_x_ = x;
    pos_y_ = y;
}

void Graphics::line_to(int x, int y) {
    line(pos_x_, pos_y_, x, y);
    move_to(x, y);
}

// Bresenham's line, both end points included. Saturated coordinates bound it to
// 65536 steps; points off the screen are skipped.
void Graphics::line(int x1, int y1, int x2, int y2) {
    if (!video_.is_graphics()) return;
    int x = screen_x(x1), y = screen_y(y1);
    const int end_x = screen_x(x2), end_y = screen_y(y2);
    const long long dx = std::llabs(static_cast<long long>(end_x) - x);
    const long long dy = -std::llabs(static_cast<long long>(end_y) - y);
    const int step_x = x < end_x ? 1 : -1, step_y = y < end_y ? 1 : -1;
    long long err = dx + dy;
    for (;;) {
        plot_screen(x, y);
        if (x == end_x && y == end_y) break;
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += step_x;
        }
        if (e2 <= dx) {
            err += dx;
            y += step_y;
        }
    }
}

void Graphics::ellipse(bool filled, int x1, int y1, int x2, int y2) {
    if (!video_.is_graphics()) return;
    const EllipseBox box(screen_x(x1), screen_y(y1), screen_x(x2), screen_y(y2));
    const long long cx2 = box.centre_x2(), cy2 = box.centre_y2();
    const int from_y = std::max(box.y1, 0), to_y = std::min(box.y2, video_.height() - 1);
    for (int y = from_y; y <= to_y; ++y) {
        const long long a = std::llabs(2LL * y - cy2);
        if (filled) {
            const long long outer = box.reach(a);
            span_screen(y, (cx2 - outer) / 2, (cx2 + outer) / 2);
        } else {
            const auto [inner, outer] = box.run(a);
            span_screen(y, (cx2 + inner) / 2, (cx2 + outer) / 2);
            span_screen(y, (cx2 - outer) / 2, (cx2 - inner) / 2);
        }
    }
}

// The same outline pixels as ellipse(), kept when their direction from the centre
// lies on the counter-clockwise sweep from the start ray to the end ray. Directions
// are compared exactly in integers, so a pixel on a ray is never lost to rounding.
// Start and end rays of one direction give the whole outline.
void Graphics::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!video_.is_graphics()) return;
    const EllipseBox box(screen_x(x1), screen_y(y1), screen_x(x2), screen_y(y2));
    const long long cx2 = box.centre_x2(), cy2 = box.centre_y2();
    // Screen y grows downwards; directions are kept with y up.
    auto ray = [&](int x, int y) {
        Direction d{static_cast<Wide>(2LL * screen_x(x) - cx2), static_cast<Wide>(cy2 - 2LL * screen_y(y))};
        if (d.x == 0 && d.y == 0) d.x = 1;
        return d;
    };
    const Direction start = ray(x3, y3);
    const Direction sweep = relative_to(start, ray(x4, y4));
    const bool whole = sweep.y == 0 && sweep.x > 0;
    auto on_arc = [&](long long u, long long v) {
        return whole || !angle_less(sweep, relative_to(start, Direction{u, -v}));
    };

    const int width = video_.width();
    const int from_y = std::max(box.y1, 0), to_y = std::min(box.y2, video_.height() - 1);
    for (int y = from_y; y <= to_y; ++y) {
        const long long v = 2LL * y - cy2;
        const auto [inner, outer] = box.run(std::llabs(v));
        for (const int side : {1, -1}) {
            const long long a = (cx2 + side * inner) / 2, b = (cx2 + side * outer) / 2;
            const long long from = std::max<long long>(std::min(a, b), 0);
            const long long to = std::min<long long>(std::max(a, b), width - 1);
            for (long long x = from; x <= to; ++x)
                if (on_arc(2 * x - cx2, v)) plot_screen(static_cast<int>(x), y);
        }
    }
}

// Scan-line fill with an explicit stack of seeds; a visited map keeps it finite when
// the fill colour is the colour already there.
void Graphics::flood_fill(int x, int y, int border) {
    if (!video_.is_graphics()) return;
    const int width = video_.width(), height = video_.height();
    const int sx = screen_x(x), sy = screen_y(y);
    if (sx < 0 || sy < 0 || sx >= width || sy >= height) return;
    const auto border_colour = static_cast<std::uint8_t>(border & (video_.colours() - 1));
    if (video_.pixel(sx, sy) == border_colour) return;

    std::vector<bool> visited(static_cast<std::size_t>(width) * height, false);
    auto open = [&](int px, int py) {
        return !visited[static_cast<std::size_t>(py) * width + px] && video_.pixel(px, py) != border_colour;
    };
    std::vector<std::pair<int, int>> seeds{{sx, sy}};
    while (!seeds.empty()) {
        const auto [px, py] = seeds.back();
        seeds.pop_back();
        if (!open(px, py)) continue;
        int left = px, right = px;
        while (left > 0 && open(left - 1, py)) --left;
        while (right < width - 1 && open(right + 1, py)) ++right;
        for (int i = left; i <= right; ++i) {
            visited[static_cast<std::size_t>(py) * width + i] = true;
            video_.set_pixel(i, py, static_cast<std::uint8_t>(colour_));
        }
        for (const int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= height) continue;
            bool in_run = false;
            for (int i = left; i <= right; ++i) {
                const bool o = open(i, ny);
                if (o && !in_run) seeds.emplace_back(i, ny);
                in_run = o;
            }
        }
    }
}

// Pixels off the screen (all of them in text modes) are captured as colour 0. An
// image is at most max_image_side pixels a side, far more than any screen, so that a
// wild rectangle cannot ask for gigabytes; a larger one is cut at its right and bottom.
Image Graphics::get_image(int x1, int y1, int x2, int y2) const {
    constexpr int max_image_side = 2048;
    const int left = std::min(screen_x(x1), screen_x(x2));
    const int right = std::min(std::max(screen_x(x1), screen_x(x2)), left + max_image_side - 1);
    const int top = std::min(screen_y(y1), screen_y(y2));
    const int bottom = std::min(std::max(screen_y(y1), screen_y(y2)), top + max_image_side - 1);
    Image image;
    image.width = right - left + 1;
    image.height = bottom - top + 1;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    const int width = video_.width(), height = video_.height();
    for (int y = std::max(top, 0); y <= std::min(bottom, height - 1); ++y)
        for (int x = std::max(left, 0); x <= std::min(right, width - 1); ++x)
            image.pixels[static_cast<std::size_t>(y - top) * image.width + (x - left)] = video_.pixel(x, y);
    return image;
}

// An image whose pixel count does not match its size is not drawn.
void Graphics::put_image(int x, int y, const Image& image) {
    if (!video_.is_graphics() || image.width <= 0 || image.height <= 0) return;
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) return;
    const long long left = screen_x(x), top = screen_y(y);
    const int width = video_.width(), height = video_.height();
    if (left >= width || left + image.width <= 0 || top >= height || top + image.height <= 0) return;
    video_.set_pixel_block(static_cast<int>(left), static_cast<int>(top), image.width, image.height,
                           image.pixels.data());
}

void Graphics::set_text_colour(int colour) { text_colour_ = colour & 15; }
void Graphics::set_background_colour(int colour) { background_ = colour & 15; }

void Graphics::set_text_position(int row, int col) {
    text_row_ = std::clamp(row, 0, Video::rows - 1);
    text_col_ = std::clamp(col, 0, video_.cols() - 1);
}

// Text modes: a cell attribute. Graphics modes: the glyph colour, bit 7 clear so the
// glyph replaces its cell.
std::uint8_t Graphics::text_attribute() const {
    if (video_.is_graphics()) return static_cast<std::uint8_t>(text_colour_ & (video_.colours() - 1));
    return static_cast<std::uint8_t>(background_ << 4 | text_colour_);
}

// What freed cells are filled with: the text attribute in text modes, colour 0 in
// graphics modes.
std::uint8_t Graphics::blank_fill() const { return video_.is_graphics() ? 0 : text_attribute(); }

void Graphics::out_text(std::string_view text) {
    const int cols = video_.cols();
    text_col_ = std::min(text_col_, cols - 1);
    for (const char c : text) {
        if (c == '\n') {
            new_text_line();
            continue;
        }
        video_.set_cursor(text_row_, text_col_);
        video_.write_char(static_cast<std::uint8_t>(c), text_attribute());
        if (++text_col_ >= cols) new_text_line();
    }
    video_.set_cursor(text_row_, text_col_);
}

void Graphics::new_text_line() {
    text_col_ = 0;
    if (++text_row_ < Video::rows) return;
    text_row_ = Video::rows - 1;
    video_.scroll(true, 1, blank_fill(), 0, 0, Video::rows - 1, video_.cols() - 1);
}

// Text modes blank every cell in (background << 4 | text colour), the attribute text
// written next would have; graphics modes set every pixel to colour 0 and blank the
// character grid.
void Graphics::clear_screen() {
    video_.scroll(true, 0, blank_fill(), 0, 0, Video::rows - 1, video_.cols() - 1);
    if (video_.is_graphics()) video_.fill_pixels(0);
    text_row_ = text_col_ = 0;
    video_.set_cursor(0, 0);
}

}  // namespace pc
