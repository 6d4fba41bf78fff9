// SPDX-License-Identifier: MIT
// make_icon_pixels: a square icon PNG as RGBA pixels in C++ source that a program builds in.
#include <png.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checked before the pixel buffer is sized, so an icon takes at most 1024 * 1024 * 4 = 4,194,304
// bytes.
constexpr int largest_side = 1024;

const char usage[] =
    "usage: make_icon_pixels ICON.png NAME DIR\n"
    "  the square ICON.png as RGBA pixels in DIR/NAME_icon.h and DIR/NAME_icon.cpp\n"
    "  (NAME: lower-case letters, digits and _, not starting with a digit)\n";

// The vector holds exactly side * side * 4 bytes. write_source declares the array with that length
// and steps through the vector four bytes at a time, so the two fields must stay in step.
struct RgbaImage {
    int side = 0;
    std::vector<std::uint8_t> rgba;  // four bytes a pixel, row by row from the top
};

// Any PNG libpng reads, as 8-bit RGBA; nothing (with a message) when it is none or not square.
std::optional<RgbaImage> read_icon(const std::string& path) {
    png_image image{};
    // libpng's simplified API refuses an image whose version is not set, and needs the rest
    // zeroed, as the braces above do.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        std::cerr << "make_icon_pixels: " << path << " is missing or not a PNG\n";
        return std::nullopt;
    }
    if (image.width != image.height || image.width < 1 || image.width > largest_side) {
        std::cerr << "make_icon_pixels: " << path << " is " << image.width << "x" << image.height
                  << ", not a square of 1 to " << largest_side << " pixels\n";
        // After a successful begin, libpng holds read state that only a finish or this call
        // releases.
        png_image_free(&image);
        return std::nullopt;
    }
    // The format must be set before PNG_IMAGE_SIZE, which works out the byte count from it: a side
    // of 32 gives 32 * 32 * 4 = 4096. It also makes the finishing read convert other kinds of PNG
    // to RGBA.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage icon;
    icon.side = static_cast<int>(image.width);
    icon.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, top row first. No background is needed
    // because alpha is kept.
    if (!png_image_finish_read(&image, nullptr, icon.rgba.data(), 0, nullptr)) {
        std::cerr << "make_icon_pixels: cannot read " << path << ": " << image.message << "\n";
        png_image_free(&image);
        return std::nullopt;
    }
    return icon;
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
    // Closing flushes the buffered text, so a late write error shows in the stream state tested
    // next, as does a failed open.
    f.close();
    return static_cast<bool>(f);
}

bool write_source(const RgbaImage& icon, const std::string& name, const std::string& dir) {
    const std::string size = std::to_string(icon.side);
    const std::string header =
        "// " + name + "'s icon, " + size + " x " + size +
        " pixels of four bytes (red, green, blue, alpha) row by row\n"
        "// from the top; made at build time from the icon's PNG by make_icon_pixels.\n"
        "#pragma once\n\n#include <cstdint>\n\nnamespace icons {\n\n"
        "inline constexpr int " + name + "_size = " + size + ";  // width and height in pixels\n"
        "extern const std::uint8_t " + name + "_rgba[" + name + "_size * " + name + "_size * 4];\n\n"
        "}  // namespace icons\n";
    // The source includes its own header because a const array at namespace scope is private to
    // its file unless an extern declaration comes first.
    std::string source = "// " + name + "'s icon pixels, made by make_icon_pixels.\n#include \"" + name +
                         "_icon.h\"\n\nnamespace icons {\n\nconst std::uint8_t " + name + "_rgba[" + name +
                         "_size * " + name + "_size * 4] = {\n";
    constexpr std::size_t per_line = 8 * 4;  // eight pixels
    for (std::size_t i = 0; i < icon.rgba.size(); i += 4) {
        // The longest text is 4 spaces, 12 digits and 4 commas, 20 characters and the terminator.
        char pixel[40];
        std::snprintf(pixel, sizeof pixel, "%s%d,%d,%d,%d,", i % per_line == 0 ? "    " : " ", icon.rgba[i],
                      icon.rgba[i + 1], icon.rgba[i + 2], icon.rgba[i + 3]);
        source += pixel;
        if (i % per_line == per_line - 4) source += '\n';
    }
    // Ends a part-filled last line: a side of 3 gives 36 bytes, 4 past a full line of 32, while a
    // side of 4 gives 64 and needs nothing.
    if (icon.rgba.size() % per_line != 0) source += '\n';
    source += "};\n\n}  // namespace icons\n";
    return write_text(dir + "/" + name + "_icon.h", header) && write_text(dir + "/" + name + "_icon.cpp", source);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << usage;
        return 2;
    }
    const std::string name = argv[2], dir = argv[3];
    if (!plain_name(name)) {
        std::cerr << "make_icon_pixels: bad NAME " << name << "\n" << usage;
        return 2;
    }
    const auto icon = read_icon(argv[1]);
    if (!icon) return 1;
    if (!write_source(*icon, name, dir)) {
        std::cerr << "make_icon_pixels: cannot write " << dir << "/" << name << "_icon.h or .cpp\n";
        return 1;
    }
    return 0;
}
