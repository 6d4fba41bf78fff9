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

#include "peg/geometry.h"
#include "peg/save_format.h"
#include "peg/tap_routing.h"

namespace peg {

namespace {

const Tarnok* answered = nullptr;  // the game of the run now going, if any

// The answer to the page's last question: kept until the next, so the page can read it.
const char* answer(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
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

// The pointer's hole and the selected peg's hole (0 for none), as "POINTER SELECTED", for the
// page's words for screen readers. Empty unless the game waits for a key at its pointer.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarnok_pointer_and_selection() {
    const peg::Tarnok* g = peg::answered;
    if (g == nullptr || !g->view.waiting_at_pointer) return peg::answer("");
    const int selected = g->view.selected ? peg::hole_at(*g->view.selected) : 0;
    return peg::answer(std::to_string(peg::hole_at(g->view.pointer())) + ' ' + std::to_string(selected));
}
