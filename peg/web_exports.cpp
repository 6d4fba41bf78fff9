// SPDX-License-Identifier: MIT
// What tarnok's page asks of the game itself: whether an uploaded file is a save this
// program would load (so a file that would not never replaces the saved game), and the
// keys that take the pointer to a tapped hole. In the browser build this is the program's
// entry too, so that the page's questions reach the one game that runs.
#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "icons/tarnok_icon.h"
#include "pc/front/front_ends.h"
#include "pc/machine.h"
#include "peg/board.h"
#include "peg/play.h"
#include "peg/savefile.h"

namespace {

peg::Tarnok* live_game = nullptr;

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
}

}  // namespace

int main(int argc, char** argv) {
    return pc::run(argc, argv, "tarnok", pc::display_opener({icons::tarnok_rgba, icons::tarnok_size}),
                   web_tarnok_program);
}

extern "C" EMSCRIPTEN_KEEPALIVE int save_file_is_valid(const std::uint8_t* bytes, int size) {
    if (bytes == nullptr || size < 0) return 0;
    return peg::decode_save(std::span(bytes, static_cast<std::size_t>(size))).has_value() ? 1 : 0;
}

// For a tap on screen pixel (x, y): the fewest arrow keys that take the pointer to the
// hole there, as the game moves it ("U", "D", "L", "R"), then "E" for RETURN, which
// selects, unselects or jumps there. Empty unless the game waits for a key at its
// pointer and the tap is on a hole.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarnok_keys_for_tap(int x, int y) {
    static std::string keys;
    keys.clear();
    if (live_game == nullptr || !live_game->view.waiting_at_pointer) return keys.c_str();
    const int target = hole_under(*live_game, x, y);
    const int start = peg::hole_at(live_game->view.pointer());
    if (target == 0 || start <= 0) return keys.c_str();
    // Breadth first over the holes, by the pointer's own steps (which wrap round).
    constexpr std::array<std::pair<peg::Direction, char>, 4> steps{
        {{peg::Direction::up, 'U'}, {peg::Direction::down, 'D'}, {peg::Direction::left, 'L'},
         {peg::Direction::right, 'R'}}};
    std::array<int, peg::hole_count + 1> from{};
    std::array<char, peg::hole_count + 1> by{};
    std::vector<int> queue{start};
    from[static_cast<std::size_t>(start)] = start;
    for (std::size_t i = 0; i < queue.size() && from[static_cast<std::size_t>(target)] == 0; ++i) {
        for (const auto& [dir, letter] : steps) {
            const int next = peg::hole_at(peg::step_cell(peg::cell_of(queue[i]), dir));
            if (next <= 0 || from[static_cast<std::size_t>(next)] != 0) continue;
            from[static_cast<std::size_t>(next)] = queue[i];
            by[static_cast<std::size_t>(next)] = letter;
            queue.push_back(next);
        }
    }
    for (int h = target; h != start; h = from[static_cast<std::size_t>(h)]) keys.insert(keys.begin(), by[static_cast<std::size_t>(h)]);
    keys += 'E';
    return keys.c_str();
}
