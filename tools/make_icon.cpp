// SPDX-License-Identifier: MIT
// make_icon: a part of a game's screen dump, scaled by area averaging to the sizes asked
// for (the AppStream screenshot), written as PNG files.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "pc/render.h"
#include "tools/area_scale.h"

namespace {

constexpr int largest_side = 4096;

const char usage[] =
    "usage: make_icon SHOT.png LEFT TOP WIDTH HEIGHT OUTPUT...\n"
    "  the part of SHOT.png at LEFT, TOP of WIDTH x HEIGHT pixels, scaled for each OUTPUT:\n"
    "  png:WxH:FILE       as a W x H PNG\n";

std::optional<int> number(const std::string& text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<int> side(const std::string& text) {
    const auto v = number(text);
    if (!v || *v < 1 || *v > largest_side) return std::nullopt;
    return v;
}

std::vector<std::string> fields(const std::string& text, std::size_t count) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (out.size() + 1 < count) {
        const auto colon = text.find(':', from);
        if (colon == std::string::npos) break;
        out.push_back(text.substr(from, colon - from));
        from = colon + 1;
    }
    out.push_back(text.substr(from));  // the last field keeps its colons: it may be a path
    return out;
}

struct Output {
    int width = 0;
    int height = 0;
    std::string path;
};

// One output as given on the command line; nothing (with a message) when it is not one.
std::optional<Output> parse_output(const std::string& text) {
    Output out;
    if (text.rfind("png:", 0) == 0) {
        const auto f = fields(text, 3);
        const auto x = f.size() == 3 ? f[1].find('x') : std::string::npos;
        const auto w = x == std::string::npos ? std::nullopt : side(f[1].substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt : side(f[1].substr(x + 1));
        if (w && h && !f[2].empty()) return Output{*w, *h, f[2]};
    }
    std::cerr << "make_icon: bad output " << text << "\n" << usage;
    return std::nullopt;
}

// False with a message on standard error when the output cannot be written.
bool make(const pc::RgbImage& shot, const tools::Area& area, const Output& output) {
    const pc::RgbImage scaled = tools::scale_area(shot, area, output.width, output.height);
    if (pc::write_png(output.path, scaled)) return true;
    std::perror(("make_icon: " + output.path).c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::cerr << usage;
        return 2;
    }
    const auto shot = pc::read_png(argv[1]);
    if (!shot) {
        std::cerr << "make_icon: " << argv[1] << " is missing or not a PNG\n";
        return 1;
    }
    const auto left = number(argv[2]), top = number(argv[3]), width = number(argv[4]), height = number(argv[5]);
    const tools::Area area{left.value_or(-1), top.value_or(-1), width.value_or(0), height.value_or(0)};
    if (!left || !top || !width || !height || !tools::inside(*shot, area)) {
        std::cerr << "make_icon: the part " << argv[2] << "," << argv[3] << " " << argv[4] << "x" << argv[5]
                  << " is not inside the " << shot->width << "x" << shot->height << " picture\n";
        return 2;
    }
    // Every output is read before any is written: a mistyped one leaves nothing half made.
    std::vector<Output> outputs;
    for (int i = 6; i < argc; ++i) {
        const auto output = parse_output(argv[i]);
        if (!output) return 2;
        outputs.push_back(*output);
    }
    for (const Output& output : outputs) {
        if (!make(*shot, area, output)) return 1;
    }
    return 0;
}
