// Stand-in for the drawing library until its shapes land: mode changes only.
#include "pc/graphics.h"

namespace pc {

// The mode in force is read once, here, so construct this before any mode change that
// restore_start_mode should undo. The adapter is held by reference and must outlive this object.
Graphics::Graphics(Video& video) : video_(video), start_mode_(video.mode()) {}
bool Graphics::set_video_mode(int mode) { return video_.set_mode(mode); }
void Graphics::restore_start_mode() { video_.set_mode(start_mode_); }
VideoConfig Graphics::video_config() const {
    // Starting from the defaults of VideoConfig leaves text_cols, text_rows and colours at 80, 25
    // and 16 whatever the mode; the other four fields are taken from the adapter afresh on each
    // call, so a copy goes stale after a mode change.
    VideoConfig c;
    c.width_px = video_.width();
    c.height_px = video_.height();
    c.mode = video_.mode();
    c.display_type = display_type_of(video_.adapter());
    return c;
}
void Graphics::set_view_origin(int x, int y) { origin_x_ = x; origin_y_ = y; }
void Graphics::set_colour(int c) { colour_ = c; }
void Graphics::rectangle(bool, int, int, int, int) {}
void Graphics::move_to(int x, int y) { pos_x_ = x; pos_y_ = y; }
void Graphics::line_to(int x, int y) { pos_x_ = x; pos_y_ = y; }
void Graphics::ellipse(bool, int, int, int, int) {}
void Graphics::arc(int, int, int, int, int, int, int, int) {}
void Graphics::flood_fill(int, int, int) {}
Image Graphics::get_image(int, int, int, int) const { return {}; }
void Graphics::put_image(int, int, const Image&) {}
void Graphics::set_text_colour(int c) { text_colour_ = c; }
void Graphics::set_background_colour(int c) { background_ = c; }
void Graphics::set_text_position(int r, int c) { text_row_ = r; text_col_ = c; }
void Graphics::out_text(std::string_view) {}
void Graphics::clear_screen() {}

}  // namespace pc
