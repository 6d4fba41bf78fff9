// SPDX-License-Identifier: MIT
// The picture a pixel front end shows: the screen drawn again only when it changed,
// and the text cursor as a box of that picture's pixels.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/front/cursor.h"
#include "pc/render.h"
#include "pc/video.h"

namespace pc {

// The screen as render_screen draws it, kept until the adapter's contents or mode change.
class Frame {
public:
    // True when the picture no longer shows what the adapter holds.
    bool stale(const Video& video) const {
        return !drawn_ || video.generation() != generation_ || video.mode() != mode_;
    }
    // Draws the picture again when it is stale; true when it did.
    bool refresh(const Video& video) {
        if (!stale(video)) return false;
        render_screen(video, picture_);
        drawn_ = true;
        generation_ = video.generation();
        mode_ = video.mode();
        return true;
    }
    // False until the first refresh.
    bool drawn() const { return drawn_; }
    const RgbImage& picture() const { return picture_; }

private:
    RgbImage picture_;
    bool drawn_ = false;
    std::uint64_t generation_ = 0;
    int mode_ = -1;
};

// The hardware cursor on the picture: a box of its pixels, in the colour of the
// character under it.
struct CursorBox {
    int x = 0, y = 0, w = 0, h = 0;
    Rgb colour{};
    bool operator==(const CursorBox&) const = default;
};

// Where the cursor shows in the on phase of its blink; nothing in graphics modes,
// when its shape hides it, or when it is off the screen.
std::optional<CursorBox> cursor_box(const Video& video);

// Whether a cursor shape shows anything on a text cell (its blink then needs frames).
inline bool cursor_shape_shows(const Video& video) {
    return !video.is_graphics() && cursor_lines(video.cursor_shape(), text_cell_height).visible;
}

}  // namespace pc
