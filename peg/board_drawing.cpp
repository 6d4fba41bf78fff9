// SPDX-License-Identifier: MIT
// tarnok's board drawn in graphics (mode 16) and in text (mode 3): the board, its holes and the pointer.
#include "peg/board_drawing.h"

#include <algorithm>

#include "pc/machine.h"

namespace peg {

void put_at_hole(Tarnok& g, const PicPos& pos, const Picture& picture) {
    pc::Graphics& gfx = g.machine.graphics;
    if (const PixelPos* p = std::get_if<PixelPos>(&pos)) {
        gfx.put_image(p->x, p->y, picture.image);
        return;
    }
    const TextPos& t = std::get<TextPos>(pos);
    gfx.set_background_colour(colour::gfx_face);
    gfx.set_text_colour(g.view.pic_color);
    gfx.set_text_position(t.row, t.col);
    gfx.out_text(picture.text);
    hide_cursor(g);
}

void draw_board_array(Tarnok& g, const BoardBytes& board) {
    const PicPositions& pos = pic_pos(g);
    for (int i = 0; i < hole_count; ++i) put_at_hole(g, pos[i], board[i] != 0 ? g.view.peg_pic : g.view.empty_pic);
}

void draw_pegs(Tarnok& g) { draw_board_array(g, g.board.cur_board); }

void draw_selected(Tarnok& g, const PicPos& at) {
    if (const PixelPos* p = std::get_if<PixelPos>(&at)) {
        pc::Graphics& gfx = g.machine.graphics;
        gfx.set_colour(colour::gfx_pointer);
        gfx.ellipse(true, p->x, p->y, p->x + 10, p->y + 10);
    } else {
        put_at_hole(g, at, g.view.peg_pic);
    }
}

void erase_pointer(Tarnok& g, const PicPos& place) {
    if (const PixelPos* p = std::get_if<PixelPos>(&place)) {
        pc::Graphics& gfx = g.machine.graphics;
        gfx.set_colour(colour::gfx_face);
        gfx.rectangle(true, p->x + 1, p->y + 1, p->x + 11, p->y + 10);
    } else {
        put_at_hole(g, place, Picture{{}, " "});
    }
}

namespace {

// "Marker" and "Location" above the pointer's hole number, and the board's name.
void put_legends(Tarnok& g) {
    const Look& lk = look(g);
    g.view.text_color = lk.legend;
    put_text(g, "Marker", 4, 56);
    put_text(g, "Location", 5, 55);
    g.view.text_color = lk.board_name;
    put_text(g, "Tarnok", lk.board_name_at.row, lk.board_name_at.col);
}

}  // namespace

void draw_board_gfx(Tarnok& g) {
    pc::Graphics& gfx = g.machine.graphics;
    gfx.set_view_origin(g.view.screen_config.width_px / 2 - 1, g.view.screen_config.height_px / 2 - 1);

    gfx.set_colour(colour::gfx_screen);
    gfx.rectangle(true, -639, -174, 639, 174);

    // The top face's outline, then the edges that close the right and bottom sides.
    gfx.set_colour(colour::gfx_outline);
    gfx.rectangle(false, -200, -130, 200, 130);
    gfx.move_to(200, -130);
    gfx.line_to(210, -120);
    gfx.line_to(210, 140);
    gfx.line_to(-190, 140);
    gfx.line_to(-200, 130);
    gfx.move_to(200, 130);
    gfx.line_to(210, 140);

    // The shadow the board casts below and to the right.
    gfx.rectangle(true, -175, 140, 225, 155);
    gfx.rectangle(true, 210, -110, 225, 140);

    gfx.set_colour(colour::gfx_face);
    gfx.rectangle(true, -199, -129, 199, 129);

    gfx.set_colour(colour::gfx_right_side);
    gfx.flood_fill(209, 0, colour::gfx_outline);
    gfx.set_colour(colour::gfx_bottom_side);
    gfx.flood_fill(0, 131, colour::gfx_outline);

    put_legends(g);

    if (g.view.gfx_pics_made) return;
    g.view.gfx_pics_made = true;

    // The pictures are drawn around the view origin, the centre of hole 19, and
    // captured; from then on every hole is a single image copy.
    gfx.set_colour(0);
    gfx.ellipse(true, -5, -5, 5, 5);
    g.view.empty_pic.image = gfx.get_image(-10, -10, 13, 11);

    gfx.set_colour(6);
    gfx.ellipse(true, -6, -6, 4, 4);  // body
    gfx.set_colour(4);
    gfx.ellipse(true, -10, -10, 0, 0);  // head
    gfx.set_colour(0);
    gfx.arc(-10, -10, 0, 0, -12, 2, -2, -12);  // where the head meets the body
    gfx.move_to(6, -1);
    gfx.line_to(13, 7);
    gfx.line_to(10, 11);
    gfx.line_to(0, 6);
    gfx.set_colour(8);
    gfx.flood_fill(7, 7, 0);  // the peg's shadow
    g.view.peg_pic.image = gfx.get_image(-10, -10, 13, 11);

    gfx.set_colour(colour::gfx_face);
    gfx.rectangle(true, -10, -10, 13, 11);

    // An arrow pointing down with its tip at the origin.
    gfx.set_colour(0);
    gfx.move_to(0, 0);
    gfx.line_to(-5, -5);
    gfx.line_to(-2, -5);
    gfx.line_to(-2, -9);
    gfx.line_to(2, -9);
    gfx.line_to(2, -5);
    gfx.line_to(5, -5);
    gfx.line_to(0, 0);
    gfx.set_colour(colour::gfx_pointer);
    gfx.flood_fill(0, -1, 0);
    g.view.pointer_pic.image = gfx.get_image(-6, -10, 6, 1);
}

void draw_board_text(Tarnok& g) {
    // The face reaches a row and three columns past the outermost holes; its shadow falls
    // one row down and two columns right.
    int top = 24, left = 79, bottom = 0, right = 0;
    for (const PicPos& at : pic_pos(g)) {
        const TextPos& p = std::get<TextPos>(at);
        top = std::min<int>(top, p.row);
        bottom = std::max<int>(bottom, p.row);
        left = std::min<int>(left, p.col);
        right = std::max<int>(right, p.col);
    }
    top -= 1, bottom += 1, left -= 3, right += 3;
    blank_box(g, colour::text_screen, 0, 0, 24, 79);
    blank_box(g, colour::text_face, top, left, bottom, right);
    blank_box(g, colour::text_shadow, top + 1, right + 1, bottom, right + 2);
    blank_box(g, colour::text_shadow, bottom + 1, left + 1, bottom + 1, right + 2);

    put_legends(g);

    g.view.pic_color = colour::pic_plain;

    if (g.view.text_pics_made) return;
    g.view.text_pics_made = true;
    g.view.peg_pic.text = "!";
    g.view.empty_pic.text = ".";
    g.view.pointer_pic.text = std::string(1, '\x19');
}

void draw_board(Tarnok& g) {
    if (g.graphics()) {
        draw_board_gfx(g);
    } else {
        draw_board_text(g);
    }
}

}  // namespace peg
