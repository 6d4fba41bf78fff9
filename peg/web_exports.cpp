// SPDX-License-Identifier: MIT
// What tarnok's page asks of the game itself: whether an uploaded file is a save this
// program would load (so a file that would not never replaces the saved game), the keys
// that take the pointer to a tapped hole or make a hinted jump, and the boards a hint is for.
#include "peg/web_exports.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "peg/save_format.h"
#include "peg/tap_routing.h"

namespace peg {

namespace {

const Tarnok* answered = nullptr;  // the game of the run now going, if any

<<<<<<< HEAD
// The answer to the page's last question: kept until the next, so the page can read it.
const char* answer(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
=======
void web_tarnok_program(pc::Machine& machine, const std::vector<std::string>& args) {
    peg::Tarnok g(machine);
    live_game = &g;
    struct Gone {
        ~Gone() { live_game = nullptr; }
    } gone;
    peg::run_tarnok(g, args);
}

// The hole whose picture is nearest screen pixel (x, y), within half the distance
// between neighbouring holes; 0 when none is.
int hole_under(const peg::Tarnok& g, int x, int y) {
    const bool graphics = g.view.screen_kind == peg::ScreenKind::graphics;
    const pc::VideoConfig& screen = g.view.screen_config;
    const peg::PicPositions& at = peg::pic_pos(g);
    // Screen pixels of a hole's centre, and the spacing of the holes.
    const int cell_h = graphics ? 0 : g.machine.video.cell_height();
    auto centre = [&](int index) {
        const peg::PicPos& p = at[static_cast<std::size_t>(index)];
        if (const auto* px = std::get_if<peg::PixelPos>(&p))
            return std::array<int, 2>{screen.width_px / 2 - 1 + px->x + 10, screen.height_px / 2 - 1 + px->y + 10};
        const peg::TextPos& t = std::get<peg::TextPos>(p);
        return std::array<int, 2>{t.col * 8 + 4, t.row * cell_h + cell_h / 2};
    };
    const std::array<int, 2> origin = centre(peg::centre_hole - 1);
    const std::array<int, 2> right = centre(peg::centre_hole), below = centre(peg::hole_at(5, 4) - 1);
    const int half_w = (right[0] - origin[0]) / 2, half_h = (below[1] - origin[1]) / 2;
    for (int h = 1; h <= peg::hole_count; ++h) {
        const std::array<int, 2> c = centre(h - 1);
        if (std::abs(x - c[0]) <= half_w && std::abs(y - c[1]) <= half_h) return h;
    }
    return 0;
>>>>>>> main
}

}  // namespace

AnsweringPage::AnsweringPage(const Tarnok& g) { answered = &g; }
AnsweringPage::~AnsweringPage() { answered = nullptr; }

}  // namespace peg

extern "C" EMSCRIPTEN_KEEPALIVE int save_file_is_valid(const std::uint8_t* bytes, int size) {
    if (bytes == nullptr || size < 0) return 0;
    return peg::decode_save(std::span(bytes, static_cast<std::size_t>(size))).has_value() ? 1 : 0;
}

// For a tap on screen pixel (x, y): see peg::keys_for_tap.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarnok_keys_for_tap(int x, int y) {
    return peg::answer(peg::answered ? peg::keys_for_tap(*peg::answered, x, y) : "");
}

// For the jump a hint found: see peg::keys_for_jump.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarnok_keys_for_jump(int from, int to) {
    return peg::answer(peg::answered ? peg::keys_for_jump(*peg::answered, from, to) : "");
}

// The board in play and the endgame a win is judged against, as the game compares them:
// 37 characters of '1' (a peg) and '0' for holes 1 to 37 of each, the board first. Empty
// unless the game waits for a key at its pointer in play (not in the editor).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarnok_boards_in_play() {
    const peg::Tarnok* g = peg::answered;
    if (g == nullptr || !g->view.waiting_at_pointer || g->view.editing) return peg::answer("");
    std::string boards;
    for (const peg::BoardBytes* b : {&g->board.cur_board, &g->board.end_board})
        for (const std::uint8_t hole : *b) boards += hole == 1 ? '1' : '0';
    return peg::answer(boards);
}
