// tarnok's character writer, prompt and message boxes, and both board drawings.
#include "peg/screen.h"

#include "pc/machine.h"

namespace peg {

namespace {

pc::Machine& machine_of(Tarnok& g) { return *g.machine; }

// Characters in graphics are exclusive-or'ed into the pixels under them.
std::uint8_t char_colour(const Tarnok& g) {
    return g.graphics() ? static_cast<std::uint8_t>(g.text_color | 0x80) : g.text_color;
}

}  // namespace

void end_program(Tarnok& g) {
    pc::Machine& m = machine_of(g);
    m.graphics.restore_start_mode();
    m.exit(0);
}

void hide_cursor(Tarnok& g) {
    pc::Video& v = machine_of(g).video;
    pc::CursorShape shape = v.cursor_shape();
    if (shape.start & 0x20) return;
    shape.start |= 0x20;
    v.set_cursor_shape(shape);
}

void set_cursor(Tarnok& g, int row, int col) { machine_of(g).video.set_cursor(row, col); }

void scroll_box(Tarnok& g, int n, std::uint8_t colour, int top, int left, int bottom, int right, int up) {
    machine_of(g).video.scroll(up == 1, n, colour, top, left, bottom, right);
}

void put_text(Tarnok& g, std::string_view text, int row, int col) {
    if (text.size() == 1) ++col;
    pc::Video& v = machine_of(g).video;
    for (char ch : text) {
        set_cursor(g, row, col);
        v.write_char(static_cast<std::uint8_t>(ch), char_colour(g), 1);
        ++col;
    }
}

void show_prompt(Tarnok& g, int wait, int row, std::string_view text) {
    const int len = static_cast<int>(text.size());
    const int col = (80 - len) / 2;
    g.text_color = g.graphics() ? colour::gfx_prompt : colour::text_prompt;
    const std::uint8_t fill = g.graphics() ? colour::gfx_screen : colour::text_prompt;
    scroll_box(g, 0, fill, row, col, row, col + len, 1);
    put_text(g, text, row, col);
    if (wait != 0) {
        wait_key(g);
        scroll_box(g, 0, g.graphics() ? colour::gfx_screen : g.text_color, row, col, row, col + len, 1);
    }
}

void flash_message(Tarnok& g, int extra_rows, int row, std::string_view text) {
    const int len = static_cast<int>(text.size());
    const int col = (80 - len) / 2;
    g.text_color = g.graphics() ? colour::gfx_flash : colour::text_flash;
    const std::uint8_t fill = g.graphics() ? colour::gfx_screen : colour::text_flash;
    scroll_box(g, 0, fill, row, col, row + extra_rows, col + len, 1);
    put_text(g, text, row, col);
    // The ticks are counted step by step, each as a signed 16-bit difference, so
    // that the count going back to 0 at midnight (a step back, not a moment) does
    // not hold the message for ten seconds.
    std::uint16_t last = tick_count(g);
    for (int waited = 0; waited < 36;) {
        const std::uint16_t now = tick_count(g);
        const auto step = static_cast<std::int16_t>(static_cast<std::uint16_t>(now - last));
        if (step > 0) waited += step;
        last = now;
    }
    scroll_box(g, 0, fill, row, col, row + extra_rows, col + len, 1);
}

std::uint16_t tick_count(Tarnok& g) { return machine_of(g).ticks16(); }

int read_code(Tarnok& g) {
    pc::Machine& m = machine_of(g);
    // Testing the keyboard (which naps between empty tests) rather than blocking
    // in a read lets a Ctrl-Break that comes while waiting end tarnok the way ESC
    // does, without waiting for another key.
    for (;;) {
        if (m.take_break()) end_program(g);
        if (m.key_waiting()) break;
    }
    if (m.take_break()) end_program(g);
    return m.read_code();
}

int wait_key(Tarnok& g) {
    const int code = read_code(g);
    return code == 0 ? read_code(g) : code;
}

void put_block(Tarnok& g, int row, int col) {
    set_cursor(g, row - 1, col - 1);
    machine_of(g).video.write_char(g.graphics() ? 177 : 219, char_colour(g), 1);
}

void put_at_hole(Tarnok& g, int first, int second, const Picture& picture) {
    pc::Graphics& gfx = machine_of(g).graphics;
    if (g.graphics()) {
        gfx.put_image(first, second, picture.image);
        return;
    }
    gfx.set_background_colour(colour::gfx_face);
    gfx.set_text_colour(g.pic_color);
    gfx.set_text_position(first, second);
    gfx.out_text(picture.text);
    hide_cursor(g);
}

void put_at_hole(Tarnok& g, PicPos pos, const Picture& picture) {
    put_at_hole(g, pos.first, pos.second, picture);
}

void draw_pegs(Tarnok& g) {
    for (int i = 0; i < hole_count; ++i) {
        put_at_hole(g, g.pic_pos[i], g.cur_board[i] != 0 ? g.peg_pic : g.empty_pic);
    }
}

void draw_board_gfx(Tarnok& g) {
    pc::Graphics& gfx = machine_of(g).graphics;
    gfx.set_view_origin(g.screen_config.width_px / 2 - 1, g.screen_config.height_px / 2 - 1);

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

    g.text_color = colour::gfx_legend;
    put_text(g, "Marker", 4, 56);
    put_text(g, "Location", 5, 55);
    g.text_color = colour::gfx_title;
    put_text(g, "Tarnok", 19, 18);

    if (g.gfx_pics_made) return;
    g.gfx_pics_made = 1;

    // The pictures are drawn around the view origin, the centre of hole 19, and
    // captured; from then on every hole is a single image copy.
    gfx.set_colour(0);
    gfx.ellipse(true, -5, -5, 5, 5);
    g.empty_pic.image = gfx.get_image(-10, -10, 13, 11);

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
    g.peg_pic.image = gfx.get_image(-10, -10, 13, 11);

    gfx.set_colour(colour::gfx_face);
    gfx.rectangle(true, -10, -10, 13, 11);

    lay_board(g);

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
    g.pointer_pic.image = gfx.get_image(-6, -10, 6, 1);
}

void draw_board_text(Tarnok& g) {
    scroll_box(g, 0, colour::text_screen, 0, 0, 24, 79, 1);
    scroll_box(g, 0, colour::text_face, 4, 17, 18, 65, 1);
    scroll_box(g, 0, colour::text_shadow, 5, 66, 18, 67, 1);
    scroll_box(g, 0, colour::text_shadow, 19, 18, 19, 67, 1);

    g.text_color = colour::text_face;
    put_text(g, "Marker", 4, 56);
    put_text(g, "Location", 5, 55);
    g.text_color = colour::text_title;
    put_text(g, "Tarnok", 17, 19);

    g.pic_color = colour::pic_plain;

    if (g.text_pics_made) return;
    g.text_pics_made = 1;
    lay_board(g);
    g.peg_pic.text = "!";
    g.empty_pic.text = ".";
    g.pointer_pic.text = std::string(1, '\x19');
}

void draw_board(Tarnok& g) {
    if (g.graphics()) {
        draw_board_gfx(g);
    } else {
        draw_board_text(g);
    }
}

}  // namespace peg
