// SPDX-License-Identifier: MIT
// From a screen pixel or a jump to the arrows and RETURN that the game reads.
#include "peg/tap_routing.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <variant>
#include <vector>

#include "pc/machine.h"
#include "peg/board.h"

namespace peg {

// Finds the hole by testing boxes in hole-number order, each box reaching half a hole spacing to
// either side of its centre. Both edges count as inside, so a pixel on an edge shared by two boxes
// goes to the lower-numbered hole.
int hole_under(const Tarnok& g, int x, int y) {
    const bool graphics = g.view.screen_kind == ScreenKind::graphics;
    const pc::VideoConfig& screen = g.view.screen_config;
    const PicPositions& at = pic_pos(g);
    // Screen pixels of a hole's centre, and the spacing of the holes.
    const int cell_h = graphics ? 0 : g.machine.video.cell_height();
    auto centre = [&](int index) {
        const PicPos& p = at[static_cast<std::size_t>(index)];
        // Graphics positions count from the middle of the screen, and adding 10 moves from the
        // picture's corner to its centre. On a 640x350 screen hole 19, stored as (-10, -10), comes
        // out at (319, 174).
        if (const auto* px = std::get_if<PixelPos>(&p))
            return std::array<int, 2>{screen.width_px / 2 - 1 + px->x + 10, screen.height_px / 2 - 1 + px->y + 10};
        const TextPos& t = std::get<TextPos>(p);
        // Text positions are character cells, taken as 8 pixels wide: hole 19 in column 41 has its
        // centre at x = 41 * 8 + 4 = 332.
        return std::array<int, 2>{t.col * 8 + 4, t.row * cell_h + cell_h / 2};
    };
    const std::array<int, 2> origin = centre(centre_hole - 1);
    // centre() takes an index, one less than the hole number, so passing centre_hole itself gives
    // the next hole, the right-hand neighbour.
    const std::array<int, 2> right = centre(centre_hole), below = centre(hole_at(5, 4) - 1);
    // Graphics holes lie 46 by 35 pixels apart, giving halves of 23 and 17; text holes lie 7
    // columns and 2 rows apart, giving 28 pixels and one cell height.
    const int half_w = (right[0] - origin[0]) / 2, half_h = (below[1] - origin[1]) / 2;
    for (int h = 1; h <= hole_count; ++h) {
        const std::array<int, 2> c = centre(h - 1);
        if (std::abs(x - c[0]) <= half_w && std::abs(y - c[1]) <= half_h) return h;
    }
    return 0;
}

// Searches outward from `from` until `to` is reached, then reads the route backwards. Equal holes
// give an empty string, as do numbers that are not holes. Among routes of equal length, the order
// of steps decides.
std::string arrows_between(int from, int to) {
    std::string keys;
    if (!is_hole_number(from) || !is_hole_number(to)) return keys;
    // Breadth first over the holes, by the pointer's own steps.
    constexpr std::array<std::pair<Direction, char>, 4> steps{
        {{Direction::up, 'U'}, {Direction::down, 'D'}, {Direction::left, 'L'}, {Direction::right, 'R'}}};
    // Indexed by hole number, with 0 meaning not reached yet; `by` holds the arrow that led to the
    // hole.
    std::array<int, hole_count + 1> came_from{};
    std::array<char, hole_count + 1> by{};
    std::vector<int> queue{from};
    // The start is its own predecessor, which marks it as reached and keeps the search from
    // entering it again.
    came_from[static_cast<std::size_t>(from)] = from;
    for (std::size_t i = 0; i < queue.size() && came_from[static_cast<std::size_t>(to)] == 0; ++i) {
        for (const auto& [dir, letter] : steps) {
            const int next = hole_at(step_cell(cell_of(queue[i]), dir));
            if (next <= 0 || came_from[static_cast<std::size_t>(next)] != 0) continue;
            came_from[static_cast<std::size_t>(next)] = queue[i];
            by[static_cast<std::size_t>(next)] = letter;
            queue.push_back(next);
        }
    }
    // The walk runs from the target back to the start, so each letter goes in at the front.
    for (int h = to; h != from; h = came_from[static_cast<std::size_t>(h)])
        keys.insert(keys.begin(), by[static_cast<std::size_t>(h)]);
    return keys;
}

std::string keys_for_tap(const Tarnok& g, int x, int y) {
    if (!g.view.waiting_at_pointer) return "";
    const int target = hole_under(g, x, y);
    const int start = hole_at(g.view.pointer());
    if (target == 0 || start <= 0) return "";
    // A tap on the pointer's own hole needs no arrows and gives just "E".
    return arrows_between(start, target) + 'E';
}

// Builds up to three legs, each starting where the last one ended, which `at` keeps track of. With
// the pointer at 19 and nothing selected, the jump from 17 to 19 gives "LLERRE"; with 17 already
// selected it gives just "E".
std::string keys_for_jump(const Tarnok& g, int from, int to) {
    const PlayView& v = g.view;
    if (!v.waiting_at_pointer || v.editing || !is_hole_number(from) || !is_hole_number(to)) return "";
    if (check_jump(g.board, cell_of(from), cell_of(to)) != JumpRefusal::none ||
        g.board.cur_board[static_cast<std::size_t>(from - 1)] != 1)
        return "";
    int at = hole_at(v.pointer());
    if (at <= 0) return "";
    std::string keys;
    // 0 stands for no selection; as it never equals a hole number, the leg that selects `from` is
    // then added.
    const int selected = v.selected ? hole_at(*v.selected) : 0;
    if (selected > 0 && selected != from) {
        keys += arrows_between(at, selected) + 'E';
        at = selected;
    }
    if (selected != from) {
        keys += arrows_between(at, from) + 'E';
        at = from;
    }
    return keys + arrows_between(at, to) + 'E';
}

}  // namespace peg
