// SPDX-License-Identifier: MIT
// A graphics screen as terminal cells: characters where the glyph still stands,
// Braille patterns elsewhere.
#include "pc/front/braille.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pc/font.h"

namespace pc {
namespace {

// The 256 patterns follow in the order of their dot bits, so adding a dot mask to this base gives
// the character.
constexpr char32_t braille_base = U'\u2800';
// Bit of each dot, by dot row (0-3) and column (0-1), as Unicode numbers them.
constexpr std::uint8_t dot_bit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// The most common colour, and the most common other one (-1 when there is none);
// ties go to the lower colour number.
std::pair<int, int> two_main_colours(const PixelBlock& block) {
    std::array<int, 256> count{};
    std::array<std::uint8_t, 256> seen;  // the distinct colours, in no order
    int distinct = 0;
    for (std::uint8_t p : block.pixels)
        if (count[p]++ == 0) seen[distinct++] = p;
    // A candidate of -1 loses to any colour. The tie rule makes the result independent of the
    // order in which the pixels were met.
    auto better = [&](int c, int than) {
        return than < 0 || count[c] > count[than] || (count[c] == count[than] && c < than);
    };
    int first = -1, second = -1;
    for (int i = 0; i < distinct; ++i) {
        const int c = seen[i];
        if (better(c, first)) {
            // The displaced leader is still the best of the rest. With colour 5 on 10 pixels, then
            // colour 3 on 10, 3 wins the tie and 5 becomes second.
            second = first;
            first = c;
        } else if (better(c, second)) {
            second = c;
        }
    }
    return {first < 0 ? 0 : first, second};
}

bool glyph_bit(std::span<const std::uint8_t> rows, int x, int y) {
    // Rows past the glyph's end and columns past its eighth read as unset, so a block larger than
    // the glyph is compared with blank margins.
    return y < static_cast<int>(rows.size()) && ((rows[y] << x) & 0x80) != 0;
}

}  // namespace

std::uint8_t braille_dots(const PixelBlock& block, std::uint8_t background) {
    std::uint8_t dots = 0;
    for (int r = 0; r < 4; ++r) {
        // Multiplying before dividing spreads uneven heights without gaps or overlap: 14 rows
        // split at 0, 3, 7, 10 and 14, giving bands of 3, 4, 3 and 4.
        const int y0 = r * block.height / 4, y1 = (r + 1) * block.height / 4;
        for (int c = 0; c < 2; ++c) {
            const int x0 = c * block.width / 2, x1 = (c + 1) * block.width / 2;
            // One pixel off the background is enough to set a dot, so thin lines survive the
            // reduction; the scan of this part stops there.
            for (int y = y0; y < y1 && !(dots & dot_bit[r][c]); ++y)
                for (int x = x0; x < x1; ++x)
                    if (block.at(x, y) != background) {
                        dots |= dot_bit[r][c];
                        break;
                    }
        }
    }
    return dots;
}

TermCell braille_cell(const PixelBlock& block) {
    const auto [bg, main] = two_main_colours(block);
    const auto background = static_cast<std::uint8_t>(bg);
    // A block of one colour has nothing to draw, so it becomes a blank in that colour.
    if (main < 0) return TermCell{U' ', background, background};
    return TermCell{braille_base + braille_dots(block, background), static_cast<std::uint8_t>(main),
                    background};
}

std::optional<TermCell> glyph_cell(const PixelBlock& block, std::span<const std::uint8_t> glyph_rows,
                                   std::uint8_t ch) {
    // The glyph matches only if all its pixels share one colour and all the others share one. The
    // first pixel of each group sets the colour that the rest must repeat.
    int fg = -1, bg = -1;  // colour of the glyph's pixels and of the rest
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x) {
            int& want = glyph_bit(glyph_rows, x, y) ? fg : bg;
            const int p = block.at(x, y);
            if (want < 0) want = p;
            else if (want != p) return std::nullopt;
        }
    // With no glyph pixels, every block pixel went to bg, so the block is known to be one solid
    // colour.
    if (fg < 0) {  // an empty glyph: a blank cell
        const auto b = static_cast<std::uint8_t>(bg);
        return TermCell{U' ', b, b};
    }
    // No pixel supplied a background here, so 0 stands in. The else below keeps this case from
    // being refused when the glyph itself has colour 0.
    if (bg < 0) bg = 0;  // a glyph that fills its cell
    else if (fg == bg) return std::nullopt;  // the glyph cannot be seen
    return TermCell{cp437_to_unicode(ch), static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
}

namespace {

// Union-find over pixel numbers, with path halving.
int find_root(std::vector<int>& parent, int i) {
    // Call this only for a pixel that has been given a parent: the others hold -1, which would
    // index outside the vector.
    while (parent[static_cast<std::size_t>(i)] != i) {
        parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
        i = parent[static_cast<std::size_t>(i)];
    }
    return i;
}

}  // namespace

void graphics_cells(const GraphicsScreen& s, std::span<TermCell> out) {
    constexpr int rows = Video::rows, term_cols = Video::max_cols;
    const int cell_h = s.height / rows;
    // With 80 terminal columns, a 320-pixel screen of 40 characters gives 2 terminal cells per
    // character, each 4 pixels wide. The divisions must come out even across the width, or cell_of
    // would run past the end of a row.
    const int per_char = term_cols / s.cols;
    const int tw = s.width / term_cols;  // pixels across a terminal cell
    const int char_w = s.width / s.cols;
    const int h = cell_h * rows, w = s.width;
    // The mask keeps a pixel value within the 16 counters it indexes below.
    auto px = [&](int x, int y) { return static_cast<std::uint8_t>(s.pixels[static_cast<std::size_t>(y) * w + x] & 15); };
    auto cell_of = [&](int x, int y) { return (y / cell_h) * term_cols + x / tw; };

    // Colours of each terminal cell, then each cell's background from its neighbourhood.
    std::vector<std::array<int, 16>> count(static_cast<std::size_t>(rows * term_cols));
    for (auto& c : count) c.fill(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ++count[static_cast<std::size_t>(cell_of(x, y))][px(x, y)];
    std::vector<std::uint8_t> background(count.size());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < term_cols; ++c) {
            // The 3 by 3 neighbourhood, cut off at the screen edges, votes on the background, so a
            // cell mostly covered by a picture can still take the colour around it.
            std::array<int, 16> around{};
            for (int nr = std::max(0, r - 1); nr <= std::min(rows - 1, r + 1); ++nr)
                for (int nc = std::max(0, c - 1); nc <= std::min(term_cols - 1, c + 1); ++nc)
                    for (int k = 0; k < 16; ++k) around[k] += count[static_cast<std::size_t>(nr * term_cols + nc)][k];
            const auto& own = count[static_cast<std::size_t>(r * term_cols + c)];
            int best = -1;
            // Only colours present in the cell itself can win. With 20 pixels of colour 4 and 12
            // of colour 0 here, but 60 and 228 around, the background is 0. A tie goes to the
            // lower number.
            for (int k = 0; k < 16; ++k)
                if (own[k] > 0 && (best < 0 || around[k] > around[best])) best = k;
            background[static_cast<std::size_t>(r * term_cols + c)] = static_cast<std::uint8_t>(std::max(best, 0));
        }

    // Pictures: pixels off their cell's background, joined to the ones they touch.
    auto ink = [&](int x, int y) { return px(x, y) != background[static_cast<std::size_t>(cell_of(x, y))]; };
    // -1 marks a pixel that is not ink.
    std::vector<int> parent(static_cast<std::size_t>(w) * h, -1);
    auto join = [&](int a, int b) {
        a = find_root(parent, a);
        b = find_root(parent, b);
        // The smaller number becomes the root, so links lead only to lower pixel numbers and
        // cannot form a loop.
        if (a != b) parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!ink(x, y)) continue;
            const int i = y * w + x;
            parent[static_cast<std::size_t>(i)] = i;
            // Only the left neighbour and the three above are tested, as they already have their
            // parents. The other four make the link when the scan reaches them, so diagonal
            // strokes hold together too.
            if (x > 0 && ink(x - 1, y)) join(i, i - 1);
            if (y > 0) {
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < w && ink(x + dx, y - 1)) join(i, i - w + dx);
            }
        }
    std::vector<std::array<int, 16>> picture_count;
    std::vector<int> picture_of(parent.size(), -1);  // root pixel -> picture number
    // This needs a pass of its own: roots are final only after every join.
    for (int i = 0; i < w * h; ++i) {
        if (parent[static_cast<std::size_t>(i)] < 0) continue;
        const int root = find_root(parent, i);
        int& p = picture_of[static_cast<std::size_t>(root)];
        if (p < 0) {
            p = static_cast<int>(picture_count.size());
            picture_count.emplace_back().fill(0);
        }
        // Colours are counted over the whole picture, not cell by cell, so that its main colour is
        // the same wherever it is drawn.
        ++picture_count[static_cast<std::size_t>(p)][px(i % w, i / w)];
    }
    auto main_colour = [](const std::array<int, 16>& c) {
        return static_cast<int>(std::max_element(c.begin(), c.end()) - c.begin());
    };

    std::vector<std::uint8_t> block(static_cast<std::size_t>(char_w * cell_h));
    std::vector<std::uint8_t> slice(static_cast<std::size_t>(tw * cell_h));
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < s.cols; ++col) {
            // out must hold a full grid of rows by term_cols cells, whatever the screen's own
            // column count.
            TermCell* dest = &out[static_cast<std::size_t>(r * term_cols + col * per_char)];
            for (int y = 0; y < cell_h; ++y)
                for (int x = 0; x < char_w; ++x)
                    block[static_cast<std::size_t>(y * char_w + x)] = px(col * char_w + x, r * cell_h + y);
            // Without character codes, each position is tried as code 0 and otherwise drawn in
            // dots.
            const auto ch = s.chars.empty() ? std::uint8_t{0} : s.chars[static_cast<std::size_t>(r * s.cols + col)];
            // The code alone is not trusted to describe the pixels: if something was drawn over
            // the character, the match fails and the cells below are drawn as dots.
            if (auto text = glyph_cell(PixelBlock{block, char_w, cell_h}, glyph(cell_h, ch), ch)) {
                dest[0] = *text;
                // A character wider than one terminal cell sits in the first; blanks in its
                // background fill the rest.
                for (int i = 1; i < per_char; ++i) dest[i] = TermCell{U' ', text->bg, text->bg};
                continue;
            }
            for (int i = 0; i < per_char; ++i) {
                const int tc = col * per_char + i;
                const std::uint8_t bg = background[static_cast<std::size_t>(r * term_cols + tc)];
                // The picture with most pixels in this cell gives the dots their colour.
                std::vector<std::pair<int, int>> pictures;  // picture, pixels here
                std::array<int, 16> here{};
                for (int y = 0; y < cell_h; ++y)
                    for (int x = 0; x < tw; ++x) {
                        const int gx = tc * tw + x, gy = r * cell_h + y;
                        slice[static_cast<std::size_t>(y * tw + x)] = px(gx, gy);
                        // Background pixels are skipped before counting, so here holds ink colours
                        // only.
                        if (!ink(gx, gy)) continue;
                        ++here[px(gx, gy)];
                        const int p = picture_of[static_cast<std::size_t>(find_root(parent, gy * w + gx))];
                        auto at = std::find_if(pictures.begin(), pictures.end(), [p](const auto& e) { return e.first == p; });
                        if (at == pictures.end()) pictures.emplace_back(p, 1);
                        else ++at->second;
                    }
                if (pictures.empty()) {
                    dest[i] = TermCell{U' ', bg, bg};
                    continue;
                }
                // When pictures tie, the one met first in the scan, from the top left, wins.
                const auto biggest = std::max_element(pictures.begin(), pictures.end(),
                                                      [](const auto& a, const auto& b) { return a.second < b.second; });
                int fg = main_colour(picture_count[static_cast<std::size_t>(biggest->first)]);
                // here has no count for bg and at least one ink pixel, so this choice always
                // differs from the background and the dots stay visible.
                if (fg == bg) fg = main_colour(here);  // a picture mostly of this cell's background
                // A terminal cell has one foreground, so the dots of smaller pictures in it take
                // this colour as well.
                dest[i] = TermCell{braille_base + braille_dots(PixelBlock{slice, tw, cell_h}, bg),
                                   static_cast<std::uint8_t>(fg), bg};
            }
        }
}

void graphics_cells(const Video& video, std::span<TermCell> out, std::span<const std::uint8_t> shown_colour) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(video.width()) * video.height());
    for (int y = 0; y < video.height(); ++y)
        for (int x = 0; x < video.width(); ++x) {
            std::uint8_t p = video.pixel(x, y);
            // Mapping comes before the analysis, so two colour numbers shown alike count as one
            // and leave no false ink. Numbers past the end of the table, or all of them if it is
            // empty, stay as they are.
            if (p < shown_colour.size()) p = shown_colour[p];
            pixels[static_cast<std::size_t>(y) * video.width() + x] = p;
        }
    std::vector<std::uint8_t> chars(static_cast<std::size_t>(Video::rows * video.cols()));
    for (int r = 0; r < Video::rows; ++r)
        for (int c = 0; c < video.cols(); ++c) chars[static_cast<std::size_t>(r * video.cols() + c)] = video.cell(r, c).ch;
    graphics_cells(GraphicsScreen{pixels, video.width(), video.height(), video.cols(), chars}, out);
}

}  // namespace pc
