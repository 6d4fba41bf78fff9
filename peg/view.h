// SPDX-License-Identifier: MIT
// tarnok's play view: what the board looks like in each display kind, and the
// pointer, selection, colours and pictures with which it is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "pc/graphics.h"
#include "peg/geometry.h"

namespace peg {

// How the board is shown: 640 x 350 graphics (mode 16) or 80 x 25 colour text
// (mode 3); undecided until start-up has looked at the adapter.
enum class ScreenKind : std::uint8_t { undecided, graphics, text };

// A point of the graphics view in pixels from its origin, and a character cell of the
// text screen: the two kinds of place a picture goes to.
struct PixelPos {
    std::int16_t x = 0, y = 0;
    bool operator==(const PixelPos&) const = default;
};
struct TextPos {
    std::int16_t row = 0, col = 0;
    bool operator==(const TextPos&) const = default;
};
// Where a hole's picture goes: its image's top-left pixel in graphics, its character's
// cell in text.
using PicPos = std::variant<PixelPos, TextPos>;
using PicPositions = std::array<PicPos, hole_count>;

// A place moved by an offset of its own kind.
constexpr PicPos moved(const PicPos& at, const PicPos& offset) {
    if (const PixelPos* p = std::get_if<PixelPos>(&at)) {
        const PixelPos& d = std::get<PixelPos>(offset);
        return PixelPos{static_cast<std::int16_t>(p->x + d.x), static_cast<std::int16_t>(p->y + d.y)};
    }
    const TextPos& t = std::get<TextPos>(at);
    const TextPos& d = std::get<TextPos>(offset);
    return TextPos{static_cast<std::int16_t>(t.row + d.row), static_cast<std::int16_t>(t.col + d.col)};
}

// What is put at a hole: a captured image in graphics, one character in text.
struct Picture {
    pc::Image image;
    std::string text;
};

// Everything about the screen that differs between the two display kinds. In
// graphics a colour is a pixel colour, written by exclusive-or over the fill; in
// text it is an attribute.
struct Look {
    ScreenKind kind;
    std::uint8_t char_flags;  // added to text_color for each character written
    // The fill of a blanked line in the log, a menu row or the look-back prompt
    // row; none: the colour of the text written there.
    std::optional<std::uint8_t> blank;
    std::uint8_t prompt, prompt_fill;
    std::uint8_t flash, flash_fill;
    std::uint8_t log, look_back_fill;
    std::uint8_t legend, legend_fill;  // the legends and the pointer's hole number
    std::uint8_t board_name;           // "Tarnok" on the board, "Edit Mode" below it
    Cell board_name_at;
    std::uint8_t banner, hint;                          // the title screen
    std::uint8_t menu_key, menu_board_key, menu_label;  // the two submenus' lines
    std::uint8_t block_char;  // the title banner's blocks
    PicPos pointer_offset;    // from a hole's picture to the pointer's
    const PicPositions* pic_pos;
};

extern const Look graphics_look;
extern const Look text_look;
const Look& look_of(ScreenKind kind);

// Colours by role that only one kind uses, and the pictures' text colours.
namespace colour {
inline constexpr std::uint8_t gfx_screen = 1, gfx_face = 3, gfx_outline = 0, gfx_right_side = 7,
                              gfx_bottom_side = 8, gfx_pointer = 10;
inline constexpr std::uint8_t text_screen = 0x11, text_face = 0x3B, text_shadow = 0x00;
inline constexpr std::uint8_t pic_plain = 0, pic_lit = 10;
}  // namespace colour

// The state of the view: the pointer and selection as grid cells, the character
// writer's colour, and the pictures.
struct PlayView {
    std::int16_t ptr_row = 0, ptr_col = 0, ptr_hole = 0;
    std::optional<Cell> selected;  // the peg picked to jump, if any

    ScreenKind screen_kind = ScreenKind::undecided;  // the board's kind for the whole run
    // The kind of the screen on view: the board's on board screens, text on the
    // menu and the instruction pages.
    ScreenKind shown_kind = ScreenKind::undecided;
    std::uint8_t text_color = 0;
    bool editing = false;  // the editor is open: look-back is off
    std::uint8_t pic_color = 0;
    // True while step_pointer waits for a key with the pointer drawn: a tap on a hole
    // in the browser is typed as keys only then.
    bool waiting_at_pointer = false;

    Picture peg_pic, empty_pic, pointer_pic;
    pc::VideoConfig screen_config{};
    bool gfx_pics_made = false;
    bool text_pics_made = false;

    Cell pointer() const { return {ptr_row, ptr_col}; }
    void set_pointer(Cell c) {
        ptr_row = static_cast<std::int16_t>(c.row);
        ptr_col = static_cast<std::int16_t>(c.col);
    }
};

}  // namespace peg
