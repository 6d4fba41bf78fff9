// make_icon: a part of a game's screen dump, scaled to icon and screenshot sizes, written
// as PNG files and as RGBA pixels in C++ source that a program can build in.
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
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
    "  png:WxH:FILE       as a W x H PNG\n"
    "  cpp:SIZE:NAME:DIR  as SIZE x SIZE RGBA pixels in DIR/NAME_icon.h and DIR/NAME_icon.cpp\n";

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

// The name becomes part of C++ identifiers and of file names.
bool plain_name(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (const char c : name) {
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
              c == '_'))
            return false;
    }
    return true;
}

bool write_text(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    f.close();
    return static_cast<bool>(f);
}

bool write_source(const pc::RgbImage& icon, const std::string& name, const std::string& dir) {
    const std::string size = std::to_string(icon.width);
    const std::string header =
        "// " + name + "'s icon, " + size + " x " + size +
        " pixels of four bytes (red, green, blue, alpha) row by row\n"
        "// from the top; made at build time from the program's own screen by make_icon.\n"
        "#pragma once\n\n#include <cstdint>\n\nnamespace icons {\n\n"
        "inline constexpr int " + name + "_size = " + size + ";  // width and height in pixels\n"
        "extern const std::uint8_t " + name + "_rgba[" + name + "_size * " + name + "_size * 4];\n\n"
        "}  // namespace icons\n";
    std::string source = "// " + name + "'s icon pixels, made by make_icon.\n#include \"" + name +
                         "_icon.h\"\n\nnamespace icons {\n\nconst std::uint8_t " + name + "_rgba[" + name +
                         "_size * " + name + "_size * 4] = {\n";
    for (std::size_t i = 0; i < icon.rgb.size(); i += 3) {
        char pixel[32];
        std::snprintf(pixel, sizeof pixel, "%s%d,%d,%d,255,", i % 24 == 0 ? "    " : " ", icon.rgb[i],
                      icon.rgb[i + 1], icon.rgb[i + 2]);
        source += pixel;
        if (i % 24 == 21) source += '\n';
    }
    if (icon.rgb.size() % 24 != 0) source += '\n';
    source += "};\n\n}  // namespace icons\n";
    return write_text(dir + "/" + name + "_icon.h", header) && write_text(dir + "/" + name + "_icon.cpp", source);
}

// One output; false with a message on standard error when it cannot be made.
bool make(const pc::RgbImage& shot, const tools::Area& area, const std::string& output) {
    if (output.rfind("png:", 0) == 0) {
        const auto f = fields(output, 3);
        const auto x = f.size() == 3 ? f[1].find('x') : std::string::npos;
        const auto w = x == std::string::npos ? std::nullopt : side(f[1].substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt : side(f[1].substr(x + 1));
        if (!w || !h || f[2].empty()) {
            std::cerr << "make_icon: bad output " << output << "\n" << usage;
            return false;
        }
        if (!pc::write_png(f[2], tools::scale_area(shot, area, *w, *h))) {
            std::perror(("make_icon: " + f[2]).c_str());
            return false;
        }
        return true;
    }
    if (output.rfind("cpp:", 0) == 0) {
        const auto f = fields(output, 4);
        const auto s = f.size() == 4 ? side(f[1]) : std::nullopt;
        if (!s || !plain_name(f[2]) || f[3].empty()) {
            std::cerr << "make_icon: bad output " << output << " (NAME: lower-case letters, digits, _)\n" << usage;
            return false;
        }
        if (!write_source(tools::scale_area(shot, area, *s, *s), f[2], f[3])) {
            std::cerr << "make_icon: cannot write " << f[3] << "/" << f[2] << "_icon.h or .cpp\n";
            return false;
        }
        return true;
    }
    std::cerr << "make_icon: bad output " << output << "\n" << usage;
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
    for (int i = 6; i < argc; ++i) {
        if (!make(*shot, area, argv[i])) return 1;
    }
    return 0;
}
