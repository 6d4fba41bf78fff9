// SPDX-License-Identifier: MIT
// Helpers for tarnok's tests: runs in-process and as a program, key scripts that
// play given jumps, and readers for the text and PNG dumps.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pc/cp437_table.h"
#include "pc/font.h"
#include "pc/machine.h"
#include "peg/move_log.h"
#include "peg/play.h"
#include "peg/tarnok.h"
#include "tests/support/scripted_machine.h"

namespace peg::testing {

// The grid cell of a hole number, worked out from the row lengths alone.
inline std::pair<int, int> cell_of_hole(int hole) {
    static constexpr int lengths[7] = {3, 5, 7, 7, 7, 5, 3};
    int first = 1;
    for (int r = 0; r < 7; ++r) {
        if (hole < first + lengths[r]) return {r + 1, (9 - lengths[r]) / 2 + (hole - first)};
        first += lengths[r];
    }
    return {0, 0};
}

inline int hole_of_cell(int row, int col) {
    for (int h = 1; h <= 37; ++h)
        if (cell_of_hole(h) == std::make_pair(row, col)) return h;
    return -1;
}

struct Jump {
    int from, to;
};

// A whole game played by always making the first jump found, until none is left.
// Kept apart from the game's own rules so that it checks them.
inline std::vector<Jump> first_jump_game(std::array<int, 38> pegs, int max_jumps = 100) {
    std::vector<Jump> game;
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (bool found = true; found && static_cast<int>(game.size()) < max_jumps;) {
        found = false;
        for (int h = 1; h <= 37 && !found; ++h) {
            if (!pegs[h]) continue;
            const auto [r, c] = cell_of_hole(h);
            for (const auto& s : steps) {
                const int over = hole_of_cell(r + s[0], c + s[1]);
                const int into = hole_of_cell(r + 2 * s[0], c + 2 * s[1]);
                if (over > 0 && into > 0 && pegs[over] && !pegs[into]) {
                    pegs[h] = pegs[over] = 0;
                    pegs[into] = 1;
                    game.push_back({h, into});
                    found = true;
                    break;
                }
            }
        }
    }
    return game;
}

inline std::array<int, 38> standard_pegs() {
    std::array<int, 38> pegs{};
    for (int h = 1; h <= 37; ++h) pegs[h] = h != 19;
    return pegs;
}

// Arrow keys that take the pointer from one cell to another: along its column to
// the middle row (every column has a hole there), along that row, then along the
// target's column.
class KeyWriter {
public:
    std::string keys;
    int row = 4, col = 4;

    KeyWriter& to_hole(int hole) {
        const auto [tr, tc] = cell_of_hole(hole);
        vertical(4);
        while (col < tc) keys += "<right>", ++col;
        while (col > tc) keys += "<left>", --col;
        vertical(tr);
        return *this;
    }
    KeyWriter& press(const std::string& k) {
        keys += k;
        return *this;
    }
    KeyWriter& jump(Jump j) { return to_hole(j.from).press("<ret>").to_hole(j.to).press("<ret>"); }
    KeyWriter& jumps(const std::vector<Jump>& js, std::size_t n) {
        for (std::size_t i = 0; i < n && i < js.size(); ++i) jump(js[i]);
        return *this;
    }

private:
    void vertical(int tr) {
        while (row < tr) keys += "<down>", ++row;
        while (row > tr) keys += "<up>", --row;
    }
};

// A text dump read back: the mode, each row's characters (code points) and the
// attributes.
struct TextDump {
    int mode = -1;
    std::vector<std::u32string> chars;
    std::vector<std::vector<int>> attrs;

    std::string text(int row, int col, int len) const {
        std::string s;
        for (int i = 0; i < len; ++i) {
            const char32_t c = chars[row][col + i];
            s += c < 128 ? static_cast<char>(c) : '?';
        }
        return s;
    }
    char32_t at(int row, int col) const { return chars[row][col]; }
    int attr(int row, int col) const { return attrs[row][col]; }
};

inline TextDump read_text_dump(const std::string& path) {
    TextDump d;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << "no dump " << path;
    std::string line;
    std::getline(in, line);
    if (line.rfind("mode ", 0) == 0) d.mode = std::stoi(line.substr(5));
    for (int r = 0; r < 25 && std::getline(in, line); ++r) d.chars.push_back(pc::decode_utf8(line));
    for (int r = 0; r < 25 && std::getline(in, line); ++r) {
        std::vector<int> row;
        for (std::size_t i = 0; i + 1 < line.size(); i += 2) row.push_back(std::stoi(line.substr(i, 2), nullptr, 16));
        d.attrs.push_back(row);
    }
    EXPECT_EQ(d.chars.size(), 25u) << path;
    EXPECT_EQ(d.attrs.size(), 25u) << path;
    return d;
}

// The live screen in the same shape, for in-process runs.
inline TextDump screen_of(const pc::Video& v) {
    TextDump d;
    d.mode = v.mode();
    for (int r = 0; r < 25; ++r) {
        std::u32string row;
        std::vector<int> attrs;
        for (int c = 0; c < 80; ++c) {
            const pc::Cell& cell = v.cell(r, c);
            row += pc::cp437::to_unicode[cell.ch];
            attrs.push_back(cell.attr);
        }
        d.chars.push_back(row);
        d.attrs.push_back(attrs);
    }
    return d;
}

struct Png {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    pc::Rgb at(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

inline Png read_png(const std::string& path) {
    Png out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path;
        return out;
    }
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) ADD_FAILURE() << "bad PNG " << path;
    return out;
}

// A script for a whole run: a space at the title screen starts the standard game,
// then the given keys.
inline std::string from_title(const std::string& keys) { return " " + keys; }

// One in-process run of tarnok on a headless machine driven by a key script.
struct Session : support::ScriptedMachine {
    Tarnok g;
    int status = -1;

    explicit Session(const std::string& keys, pc::AdapterKind adapter = pc::AdapterKind::vga,
                     const std::string& dump_prefix = "")
        : ScriptedMachine(support::Script(keys, adapter).dumps(dump_prefix)), g(machine) {}

    // The whole program from its command line.
    int run(const std::vector<std::string>& args) {
        return status = status_of([&] { run_tarnok(g, args); });
    }

    // The program's own start-up steps without the title: the display the command
    // line asks for, then play on the standard board as the test arranges it.
    int play(const std::vector<std::string>& args, const std::function<void(Tarnok&)>& arrange) {
        return status = status_of([&] {
            if (!choose_display(g, args)) g.machine.exit(0);
            set_standard_board(g.board);
            arrange(g);
            draw_play_screen(g);
            start_play(g);
        });
    }

    TextDump screen() const { return screen_of(machine.video); }
};

inline void set_board(Board& b, const std::vector<int>& pegs, const std::vector<int>& end) {
    b.cur_board.fill(0);
    b.end_board.fill(0);
    for (int h : pegs) b.cur_board[h - 1] = 1;
    for (int h : end) b.end_board[h - 1] = 1;
}
inline void set_board(Tarnok& g, const std::vector<int>& pegs, const std::vector<int>& end) {
    set_board(g.board, pegs, end);
}

struct ProgramResult {
    int status = -1;
    std::string out;
};

inline void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs build/tarnok with the given settings and arguments; standard output is kept.
inline ProgramResult run_program(const std::string& env, const std::string& args) {
    const std::string cmd = "env PC_DISPLAY=headless " + env + " " BUILD_DIR "/tarnok " + args + " 2>&1";
    ProgramResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace peg::testing
