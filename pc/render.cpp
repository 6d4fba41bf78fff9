// SPDX-License-Identifier: MIT
// Drawing the adapter's contents as RGB pixels, the PNG writer and the text dump.
#include "pc/render.h"

#ifndef PC_NO_PNG
#include <png.h>
#endif

#include <cerrno>
#include <cstdio>

#include "pc/file_size_signal.h"
#include "pc/font.h"

namespace pc {

// Turns a Video's contents into an RGB picture or a text listing, and carries such pictures to and
// from PNG files. Graphics modes go pixel by pixel through a table of sixteen colours; text modes
// are painted from their cells with font glyphs. The returning render_screen wraps the one that
// fills a caller's image, whose buffer can then be reused from picture to picture. Writing by path
// opens the file, hands it to the stream version and counts a failed close as a failure too.
void render_screen(const Video& video, RgbImage& img) {
    if (video.is_graphics()) {
        img.width = video.width();
        img.height = video.height();
        img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
        Rgb lut[16];
        for (int c = 0; c < 16; ++c) lut[c] = video.colour_rgb(c);
        std::uint8_t* out = img.rgb.data();
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                const Rgb c = lut[video.pixel(x, y) & 15];
                *out++ = c.r;
                *out++ = c.g;
                *out++ = c.b;
            }
        }
        return;
    }
    constexpr int cell_h = text_cell_height, cell_w = text_cell_width;
    img.width = Video::max_cols * cell_w;
    img.height = Video::rows * cell_h;
    img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
    for (int row = 0; row < Video::rows; ++row) {
        for (int col = 0; col < Video::max_cols; ++col) {
            const Cell cell = video.cell(row, col);
            const Rgb fg = video.colour_rgb(cell.attr & 15);
            const Rgb bg = video.colour_rgb((cell.attr >> 4) & 15);  // bit 7: bright background
            const auto g = glyph(cell_h, cell.ch);
            for (int y = 0; y < cell_h; ++y) {
                // Index of the cell's first pixel on this line, counted over the whole image: row
                // 1, column 2, y 3 gives (14 + 3) * 640 + 16 = 10896, so byte 32688.
                const std::size_t first = (static_cast<std::size_t>(row) * cell_h + y) * img.width + col * cell_w;
                std::uint8_t* out = &img.rgb[first * 3];
                for (int x = 0; x < cell_w; ++x) {
                    const Rgb c = ((g[y] >> (cell_w - 1 - x)) & 1) ? fg : bg;
                    *out++ = c.r;
                    *out++ = c.g;
                    *out++ = c.b;
                }
            }
        }
    }
}

RgbImage render_screen(const Video& video) {
    RgbImage img;
    render_screen(video, img);
    return img;
}

#ifndef PC_NO_PNG
bool write_png(std::FILE* f, const RgbImage& image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a failure in a later png_ call
    // arrives here as a non-zero return and both structures are freed. The null tests come first
    // because png_jmpbuf needs a valid png.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The last bytes may still sit in the stdio buffer, so a full disk may only show at the flush.
    return std::fflush(f) == 0 && !std::ferror(f);
}

bool write_png(const std::string& path, const RgbImage& image) {
    // Stays in force until the return, so it covers the writes that fclose makes as well.
    const IgnoreFileSizeSignal no_signal;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    if (!write_png(f, image)) {
        // fclose may change errno, and callers are promised the value the failure left.
        const int err = errno;
        std::fclose(f);
        errno = err;
        return false;
    }
    return std::fclose(f) == 0;
}

std::optional<RgbImage> read_png(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer from it: three bytes a pixel.
    png.format = PNG_FORMAT_RGB;
    RgbImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    const png_color black{0, 0, 0};
    if (!png_image_finish_read(&png, &black, image.rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}
#endif

std::string text_dump(const Video& video) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "mode " + std::to_string(video.mode()) + "\n";
    const int cols = video.cols();
    for (int row = 0; row < Video::rows; ++row) {
        for (int col = 0; col < Video::max_cols; ++col) {
            // A 40-column mode is padded with spaces, and with attribute 00 below, to keep each
            // line at max_cols cells.
            append_utf8(out, col < cols ? cp437_to_unicode(video.cell(row, col).ch) : U' ');
        }
        out += '\n';
    }
    for (int row = 0; row < Video::rows; ++row) {
        for (int col = 0; col < Video::max_cols; ++col) {
            const std::uint8_t a = col < cols ? video.cell(row, col).attr : 0;
            out += hex[a >> 4];
            out += hex[a & 15];
        }
        out += '\n';
    }
    return out;
}

}  // namespace pc
