// SPDX-License-Identifier: MIT
// Checks a terminal's captured text against a dump of the same screen: text modes
// cell for cell, graphics modes as the terminal front end must show them (the
// character where its glyph still stands, else the Braille pattern of the pixels).
//
//   screen_match [--lines N] [--rows N] DUMP_PREFIX CAPTURE.txt [OTHER_PREFIX]
//
// DUMP_PREFIX.txt and DUMP_PREFIX.png are a dump; CAPTURE.txt is the terminal's text
// (tmux capture-pane -p). With OTHER_PREFIX, a dump of the same keys from another
// start time, cells that differ between the two dumps (what the clock decides) are
// not compared. --lines 24: the terminal has 24 lines and shows the rows the front end
// shows there; --rows N: only its first N lines are compared. Status 0 when they
// match, 1 with the differences listed, 2 on error.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/font.h"
#include "pc/front/braille.h"
#include "pc/front/terminal_cells.h"

namespace {

constexpr int cols = 80, rows = 25;

// 25 rows of 80 characters; missing ones (tmux trims trailing blanks) are blanks.
using Grid = std::vector<std::vector<char32_t>>;

Grid read_rows(std::istream& in) {
    Grid g;
    std::string line;
    while (static_cast<int>(g.size()) < rows && std::getline(in, line)) {
        std::u32string cps = pc::decode_utf8(line);
        cps.resize(cols, U' ');
        for (char32_t& c : cps)
            if (c == U'\u00A0' || c == 0) c = U' ';  // blanks of every kind
        g.emplace_back(cps.begin(), cps.end());
    }
    while (static_cast<int>(g.size()) < rows) g.emplace_back(cols, U' ');
    return g;
}

struct Dump {
    int mode = -1;
    Grid chars;
    std::vector<std::string> attrs;  // 25 rows of 160 hex digits
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

bool read_dump(const std::string& prefix, Dump& d) {
    std::ifstream txt(prefix + ".txt", std::ios::binary);
    std::string first;
    if (!txt || !std::getline(txt, first) || std::sscanf(first.c_str(), "mode %d", &d.mode) != 1) {
        std::cerr << "cannot read " << prefix << ".txt\n";
        return false;
    }
    d.chars = read_rows(txt);
    for (std::string line; static_cast<int>(d.attrs.size()) < rows && std::getline(txt, line);) {
        line.resize(2 * cols, '0');
        d.attrs.push_back(line);
    }
    d.attrs.resize(rows, std::string(2 * cols, '0'));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, (prefix + ".png").c_str())) {
        std::cerr << "cannot read " << prefix << ".png\n";
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) {
        std::cerr << "cannot decode " << prefix << ".png\n";
        return false;
    }
    return true;
}

bool graphics_mode(int mode) { return mode == 5 || mode == 6 || mode == 16; }

// The terminal cells a dump shows as, all 25 rows.
using Cells = std::vector<std::vector<pc::TermCell>>;

Cells expected_cells(const Dump& d) {
    Cells g(rows, std::vector<pc::TermCell>(cols));
    if (!graphics_mode(d.mode)) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const int attr = std::stoi(d.attrs[r].substr(static_cast<std::size_t>(2 * c), 2), nullptr, 16);
                g[r][c] = pc::TermCell{d.chars[r][c], static_cast<std::uint8_t>(attr & 15),
                                       static_cast<std::uint8_t>(attr >> 4)};
            }
        return g;
    }
    // The picture in the text colours the terminal shows it in.
    const int char_cols = d.mode == 5 ? 40 : 80;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(d.width) * d.height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = pc::nearest_text_colour(pc::Rgb{d.rgb[i * 3], d.rgb[i * 3 + 1], d.rgb[i * 3 + 2]});
    std::vector<std::uint8_t> chars(static_cast<std::size_t>(rows * char_cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < char_cols; ++c) {
            const int ch = pc::unicode_to_cp437(d.chars[r][c]);
            chars[static_cast<std::size_t>(r * char_cols + c)] = static_cast<std::uint8_t>(ch < 0 ? 0 : ch);
        }
    std::vector<pc::TermCell> cells(static_cast<std::size_t>(rows * cols));
    pc::graphics_cells(pc::GraphicsScreen{pixels, d.width, d.height, char_cols, chars}, cells);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) g[r][c] = cells[static_cast<std::size_t>(r * cols + c)];
    return g;
}

// The characters a terminal of `lines` lines shows of those cells, top row first:
// the rows it shows, the mark of a hidden row, blanks of every kind as spaces.
Grid expected_screen(const Dump& d, int lines) {
    const Cells cells = expected_cells(d);
    const pc::ShownRows shown = pc::shown_rows(lines, cells[rows - 1]);
    Grid g;
    for (int r = shown.first; r < shown.first + shown.count; ++r) {
        std::vector<char32_t> row;
        for (const pc::TermCell& cell : cells[r]) row.push_back(cell.ch == U'\u00A0' ? U' ' : cell.ch);
        g.push_back(row);
    }
    if (shown.first > 0) g[0][cols - 1] = pc::hidden_row_mark;
    g.resize(rows, std::vector<char32_t>(cols, U' '));
    return g;
}

std::string utf8(char32_t cp) {
    std::string s;
    pc::append_utf8(s, cp);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    int lines = rows, compared_rows = rows;
    while (argc > 2 && (std::string(argv[1]) == "--lines" || std::string(argv[1]) == "--rows")) {
        (std::string(argv[1]) == "--lines" ? lines : compared_rows) = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: screen_match [--lines N] [--rows N] DUMP_PREFIX CAPTURE.txt [OTHER_PREFIX]\n";
        return 2;
    }
    Dump dump, other;
    if (!read_dump(argv[1], dump)) return 2;
    if (argc == 4 && !read_dump(argv[3], other)) return 2;
    std::ifstream capture_file(argv[2], std::ios::binary);
    if (!capture_file) {
        std::cerr << "cannot read " << argv[2] << "\n";
        return 2;
    }
    const Grid got = read_rows(capture_file);
    const Grid want = expected_screen(dump, lines);
    Grid other_want;
    if (argc == 4) other_want = expected_screen(other, lines);

    int differences = 0, skipped = 0;
    std::ostringstream report;
    for (int r = 0; r < std::min(rows, compared_rows); ++r)
        for (int c = 0; c < cols; ++c) {
            if (argc == 4 && (other.mode != dump.mode || other_want[r][c] != want[r][c])) {
                ++skipped;
                continue;
            }
            if (got[r][c] == want[r][c]) continue;
            if (++differences <= 12)
                report << "  row " << r << " column " << c << ": expected '" << utf8(want[r][c]) << "' got '"
                       << utf8(got[r][c]) << "'\n";
        }
    if (differences == 0) return 0;
    std::cout << differences << " cells differ from " << argv[1] << " (mode " << dump.mode << ", " << skipped
              << " cells left to the clock):\n"
              << report.str();
    return 1;
}
