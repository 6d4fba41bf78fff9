// SPDX-License-Identifier: MIT
// The two looks of tarnok's screens and the hole positions of each kind.
#include "peg/view.h"

#include <utility>

namespace peg {

namespace {

// Made whole rather than assigned hole by hole: not every standard library's variant
// assigns in a constant expression.
template <class Place>
constexpr PicPositions positions(Place place) {
    return [&]<std::size_t... index>(std::index_sequence<index...>) {
        return PicPositions{place(cell_of(static_cast<int>(index) + 1))...};
    }(std::make_index_sequence<hole_count>{});
}

// Graphics: x = 46 * col - 194, y = 35 * row - 150 in view coordinates, so hole
// 19's picture centre is the view origin. Text: row 2 * row + 3, column 7 * col + 13.
constexpr PicPositions gfx_pic_pos = positions([](Cell c) {
    return PixelPos{static_cast<std::int16_t>(46 * c.col - 194), static_cast<std::int16_t>(35 * c.row - 150)};
});
constexpr PicPositions text_pic_pos = positions([](Cell c) {
    return TextPos{static_cast<std::int16_t>(2 * c.row + 3), static_cast<std::int16_t>(7 * c.col + 13)};
});

}  // namespace

const Look graphics_look = {
    .kind = ScreenKind::graphics,
    .char_flags = 0x80,
    .blank = colour::gfx_screen,
    .prompt = 15,
    .prompt_fill = colour::gfx_screen,
    .flash = 11,
    .flash_fill = colour::gfx_screen,
    .log = 14,
    .look_back_fill = colour::gfx_screen,
    .legend = 8,
    .legend_fill = colour::gfx_face,
    .board_name = 5,
    .board_name_at = {19, 18},
    .banner = 3,
    .hint = 15,
    .menu_key = 6,
    .menu_board_key = 5,
    .menu_label = 14,
    .block_char = 177,
    .pointer_offset = PixelPos{0, -12},
    .pic_pos = &gfx_pic_pos,
};

const Look text_look = {
    .kind = ScreenKind::text,
    .char_flags = 0,
    .blank = std::nullopt,
    .prompt = 0x1E,
    .prompt_fill = 0x1E,
    .flash = 0x1A,
    .flash_fill = 0x1A,
    .log = 0x1F,
    .look_back_fill = 0x1E,
    .legend = colour::text_face,
    .legend_fill = colour::text_face,
    .board_name = 0x34,
    .board_name_at = {17, 19},
    .banner = 0x12,
    .hint = 0x1E,
    .menu_key = 0x17,
    .menu_board_key = 0x14,
    .menu_label = 0x1F,
    .block_char = 219,
    .pointer_offset = TextPos{-1, 0},
    .pic_pos = &text_pic_pos,
};

const Look& look_of(ScreenKind kind) { return kind == ScreenKind::graphics ? graphics_look : text_look; }

}  // namespace peg
