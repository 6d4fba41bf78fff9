// A graphics screen as terminal cells: characters where the glyph still stands,
// Braille patterns elsewhere.
#include "pc/front/braille.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pc/font.h"

namespace pc {
namespace {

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
    auto better = [&](int c, int than) {
        return than < 0 || count[c] > count[than] || (count[c] == count[than] && c < than);
    };
    int first = -1, second = -1;
    for (int i = 0; i < distinct; ++i) {
        const int c = seen[i];
        if (better(c, first)) {
            second = first;
            first = c;
        } else if (better(c, second)) {
            second = c;
        }
    }
    return {first < 0 ? 0 : first, second};
}

bool glyph_bit(std::span<const std::uint8_t> rows, int x, int y) {
    return y < static_cast<int>(rows.size()) && ((rows[y] << x) & 0x80) != 0;
}

}  // namespace

std::uint8_t braille_dots(const PixelBlock& block, std::uint8_t background) {
    std::uint8_t dots = 0;
    for (int r = 0; r < 4; ++r) {
        const int y0 = r * block.height / 4, y1 = (r + 1) * block.height / 4;
        for (int c = 0; c < 2; ++c) {
            const int x0 = c * block.width / 2, x1 = (c + 1) * block.width / 2;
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
    if (main < 0) return TermCell{U' ', background, background};
    return TermCell{braille_base + braille_dots(block, background), static_cast<std::uint8_t>(main),
                    background};
}

std::optional<TermCell> glyph_cell(const PixelBlock& block, std::span<const std::uint8_t> glyph_rows,
                                   std::uint8_t ch) {
    int fg = -1, bg = -1;  // colour of the glyph's pixels and of the rest
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x) {
            int& want = glyph_bit(glyph_rows, x, y) ? fg : bg;
            const int p = block.at(x, y);
            if (want < 0) want = p;
            else if (want != p) return std::nullopt;
        }
    if (fg < 0) {  // an empty glyph: a blank cell
        const auto b = static_cast<std::uint8_t>(bg);
        return TermCell{U' ', b, b};
    }
    if (bg < 0) bg = 0;  // a glyph that fills its cell
    else if (fg == bg) return std::nullopt;  // the glyph cannot be seen
    return TermCell{cp437_to_unicode(ch), static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
}

bool blank_cell(const TermCell& cell) {
    const bool blank = cell.ch == U' ' || cell.ch == U'\0' || cell.ch == U'\u00A0' || cell.ch == braille_base;
    return (blank || cell.fg == cell.bg) && cell.bg == 0;
}

ShownRows shown_rows(int lines, std::span<const TermCell> last_row) {
    if (lines >= Video::rows) return {0, Video::rows};
    if (lines < Video::rows - 1) return {};
    const bool blank = std::all_of(last_row.begin(), last_row.end(), blank_cell);
    return {blank ? 0 : 1, Video::rows - 1};
}

std::uint8_t nearest_text_colour(Rgb rgb) {
    // Black only for black: a dim EGA colour such as dark blue (0, 0, 0x55) is as
    // far from black as from blue, and shown as black it would hide what is drawn in it.
    if (rgb == Rgb{0, 0, 0}) return 0;
    int best = 0;
    long best_distance = -1;
    for (int c = 1; c < 16; ++c) {
        const Rgb t = text_rgb(c);
        const long dr = t.r - rgb.r, dg = t.g - rgb.g, db = t.b - rgb.b;
        const long d = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || d < best_distance) best = c, best_distance = d;
    }
    return static_cast<std::uint8_t>(best);
}

void character_cells(const PixelBlock& block, std::uint8_t ch, std::span<TermCell> dest) {
    const int per_char = static_cast<int>(dest.size());
    if (auto text = glyph_cell(block, glyph(block.height, ch), ch)) {
        dest[0] = *text;
        for (int i = 1; i < per_char; ++i) dest[i] = TermCell{U' ', text->bg, text->bg};
        return;
    }
    if (per_char == 1) {
        dest[0] = braille_cell(block);
        return;
    }
    // Each terminal cell takes its slice of the character cell.
    const int slice_w = block.width / per_char;
    std::vector<std::uint8_t> slice(static_cast<std::size_t>(slice_w * block.height));
    for (int i = 0; i < per_char; ++i) {
        for (int y = 0; y < block.height; ++y)
            for (int x = 0; x < slice_w; ++x)
                slice[static_cast<std::size_t>(y * slice_w + x)] = block.at(i * slice_w + x, y);
        dest[i] = braille_cell(PixelBlock{slice, slice_w, block.height});
    }
}

void graphics_row(const Video& video, int row, std::span<TermCell> out,
                  std::span<const std::uint8_t> shown_colour) {
    const int cols = video.cols();
    const int h = video.cell_height();
    const int cell_w = video.width() / cols;                   // 8
    const int per_char = static_cast<int>(out.size()) / cols;  // terminal cells a character
    const int height = video.height();
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(cell_w * h));
    const int y0 = row * h;
    for (int col = 0; col < cols; ++col) {
        const int x0 = col * cell_w;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < cell_w; ++x) {
                std::uint8_t p = y0 + y < height ? video.pixel(x0 + x, y0 + y) : 0;
                if (p < shown_colour.size()) p = shown_colour[p];
                buffer[static_cast<std::size_t>(y * cell_w + x)] = p;
            }
        character_cells(PixelBlock{buffer, cell_w, h}, video.cell(row, col).ch,
                        out.subspan(static_cast<std::size_t>(col * per_char), static_cast<std::size_t>(per_char)));
    }
}

}  // namespace pc
