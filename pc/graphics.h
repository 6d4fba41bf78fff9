// SPDX-License-Identifier: MIT
// The drawing library of the PC era, on top of the adapter: view origin, colour,
// rectangles, lines, ellipses and arcs, flood fill, images, and text output.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/video.h"

namespace pc {

struct VideoConfig {
    int width_px = 0;   // 0 in text modes
    int height_px = 0;
    int text_cols = 80;
    int text_rows = 25;
    int colours = 16;
    int mode = 3;
    int display_type = 24;  // 1 mono, 2 colour (CGA), 4 enhanced (EGA), 24 analog (VGA)
};

// A captured screen rectangle.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row
};

// All coordinates are view coordinates (relative to the view origin) unless said
// otherwise; every shape includes both of its corner points.
class Graphics {
public:
    explicit Graphics(Video& video);

    // Sets a BIOS mode by number; false when the adapter cannot show it. Resets the
    // view origin, colour and text position as a mode change does.
    bool set_video_mode(int mode);
    // Puts back the mode that was in force when this library was made.
    void restore_start_mode();
    VideoConfig video_config() const;

    void set_view_origin(int x, int y);  // in screen pixels
    void set_colour(int colour);
    int colour() const { return colour_; }

    void rectangle(bool filled, int x1, int y1, int x2, int y2);
    void move_to(int x, int y);
    void line_to(int x, int y);  // draws from the current position and moves there
    // The ellipse inscribed in the bounding box (x1, y1)-(x2, y2).
    void ellipse(bool filled, int x1, int y1, int x2, int y2);
    // Part of the outline of the ellipse bounded by (x1, y1)-(x2, y2): from where the
    // ray from its centre towards (x3, y3) meets it, counter-clockwise as seen on the
    // screen, to where the ray towards (x4, y4) meets it.
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // Fills, in the current colour, the 4-connected region around (x, y) up to pixels
    // of the border colour. Nothing happens when (x, y) is itself of that colour.
    void flood_fill(int x, int y, int border);
    Image get_image(int x1, int y1, int x2, int y2) const;
    void put_image(int x, int y, const Image& image);  // replaces the pixels under it

    // Text output of the library: text modes write cells in (background << 4 |
    // colour), graphics modes draw glyphs. Positions are 0-based (row, column).
    void set_text_colour(int colour);
    void set_background_colour(int colour);
    void set_text_position(int row, int col);
    // Writes at the text position, wrapping after the last column; '\n' starts the
    // next row. Past the last row the screen scrolls up.
    void out_text(std::string_view text);
    // Blanks the whole screen in the background colour; text position to (0, 0).
    void clear_screen();

private:
    void line(int x1, int y1, int x2, int y2);
    void new_text_line();
    int screen_x(int x) const;  // view to screen coordinates
    int screen_y(int y) const;
    void plot_screen(int x, int y);                     // clipped, current colour
    void span_screen(int y, long long x1, long long x2);  // clipped row x1..x2
    std::uint8_t text_attribute() const;
    std::uint8_t blank_fill() const;

    Video& video_;
    int start_mode_;
    int origin_x_ = 0, origin_y_ = 0;
    int colour_ = 15;
    int pos_x_ = 0, pos_y_ = 0;
    int text_colour_ = 7;
    int background_ = 0;
    int text_row_ = 0, text_col_ = 0;
};

}  // namespace pc
