// SPDX-License-Identifier: MIT
// The area-averaging scale of the screenshots, PNGs read back, make_icon's outputs and
// refusals, and the window icon's pixels from make_icon_pixels.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "pc/render.h"
#include "tools/area_scale.h"

namespace {

using pc::RgbImage;
using tools::Area;

// Appends three bytes per pixel in red, green, blue order, row after row, which is the layout
// set() indexes into.
RgbImage filled(int width, int height, pc::Rgb colour) {
    RgbImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) image.rgb.insert(image.rgb.end(), {colour.r, colour.g, colour.b});
    return image;
}

// The pixel's first byte is at (y * width + x) * 3: in a picture 5 wide, pixel (4, 2) starts at
// byte 42, the last of 15 pixels. Nothing checks the range, so x and y must lie inside the
// picture.
void set(RgbImage& image, int x, int y, pc::Rgb colour) {
    auto* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

// A file that cannot be opened gives an empty string, so a search in it then fails in the calling
// test instead of here.
std::string text_of(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

constexpr pc::Rgb white{255, 255, 255}, black{0, 0, 0}, red{170, 0, 0}, teal{0, 170, 170};

TEST(AreaScale, OneColourStaysThatColourAtAnySize) {
    // Shares that do not add up to one new pixel would darken or brighten it.
    const RgbImage picture = filled(13, 7, pc::Rgb{10, 100, 200});
    // The sizes cover shrinking to one pixel, uneven shares, the same size and enlarging. Going
    // from 13 to 5 columns, each new pixel spans 2.6 old ones, so the weights are fractions that
    // must still add up to 1.
    for (const auto& [w, h] : {std::pair{1, 1}, {3, 2}, {5, 7}, {13, 7}, {40, 29}}) {
        const RgbImage out = scale_area(picture, Area{0, 0, 13, 7}, w, h);
        ASSERT_EQ(out.width, w);
        ASSERT_EQ(out.height, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(out.at(x, y), (pc::Rgb{10, 100, 200})) << w << "x" << h << " at " << x << "," << y;
    }
}

TEST(AreaScale, AveragesTheLightOfThePixelsItCovers) {
    // Half white, half black is half the light: 188 in sRGB, not the 128 of averaging codes.
    RgbImage checker = filled(2, 2, black);
    set(checker, 0, 0, white);
    set(checker, 1, 1, white);
    // Each of the four pixels weighs a quarter, so the two white ones give 0.5 in linear light.
    EXPECT_EQ(scale_area(checker, Area{0, 0, 2, 2}, 1, 1).at(0, 0), (pc::Rgb{188, 188, 188}));

    // Three pixels into two: the middle one is shared half and half.
    RgbImage row = filled(3, 1, black);
    set(row, 0, 0, white);
    // Each new pixel spans 1.5 old ones. The first takes the white pixel with weight 1 / 1.5 and
    // half of the middle one with 0.5 / 1.5; the second takes only black.
    const RgbImage two = scale_area(row, Area{0, 0, 3, 1}, 2, 1);
    EXPECT_EQ(two.at(0, 0), (pc::Rgb{213, 213, 213}));  // two thirds of the light
    EXPECT_EQ(two.at(1, 0), black);
}

TEST(AreaScale, TakesOnlyTheArea) {
    RgbImage picture = filled(20, 10, teal);
    for (int y = 3; y < 7; ++y)
        for (int x = 5; x < 11; ++x) set(picture, x, y, red);
    // The area is exactly the red block, columns 5 to 10 and rows 3 to 6. Six columns into four
    // gives fractional shares at 1.5 columns each, so a share reaching one column too far would
    // mix in teal.
    const RgbImage out = scale_area(picture, Area{5, 3, 6, 4}, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_EQ(out.at(x, y), red) << x << "," << y;
}

TEST(AreaScale, AnAreaMustLieWithinThePicture) {
    const RgbImage picture = filled(640, 350, teal);
    struct Case {
        Area area;
        bool inside;
    };
    // Touching the edges is allowed, but one pixel beyond is not: a width of 11 from column 630
    // ends at 641 of 640. Empty and negative sizes are outside too.
    for (const Case& c : {Case{{0, 0, 640, 350}, true}, Case{{158, 56, 324, 236}, true}, Case{{1, 0, 640, 350}, false},
                          Case{{0, 1, 640, 350}, false}, Case{{-1, 0, 10, 10}, false}, Case{{0, 0, 0, 10}, false},
                          Case{{0, 0, 10, -1}, false}, Case{{630, 340, 11, 10}, false}}) {
        EXPECT_EQ(tools::inside(picture, c.area), c.inside)
            << c.area.left << "," << c.area.top << " " << c.area.width << "x" << c.area.height;
    }
}

TEST(ReadPng, GivesBackWhatWasWrittenAndRefusesWhatIsNoPng) {
    RgbImage picture = filled(5, 3, teal);
    set(picture, 4, 2, red);
    ASSERT_TRUE(pc::write_png("round.png", picture));
    const auto back = pc::read_png("round.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    // The single red pixel in the last corner makes flipped rows or columns show up here, and the
    // unequal channels of both colours do the same for swapped channels.
    EXPECT_EQ(back->rgb, picture.rgb);

    EXPECT_FALSE(pc::read_png("no-such.png"));
    // The text starts with the first four bytes of a real PNG signature, so a look at those alone
    // would not refuse it. The temporary stream closes the file at the end of this statement,
    // before it is read back.
    std::ofstream("not.png") << "\x89PNG but not really";
    EXPECT_FALSE(pc::read_png("not.png"));
}

// What a tool said, in a file of the test's own: the cases run in parallel in one folder.
std::string said_file() {
    // GoogleTest has a current test only while one runs, so this must be called from within a test
    // body. The name comes out like "MakeIcon.WritesScaledPngs.err".
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(test->test_suite_name()) + "." + test->name() + ".err";
}

// A tool run with args, what it says on standard error kept in said_file(): its exit status.
int run_tool(const char* tool, const std::string& args) {
    // The shell splits args at blanks, so no file name in them may contain one. The redirection
    // empties the file first, so it holds only the latest run's messages.
    const int status = std::system((std::string(tool) + " " + args + " 2>" + said_file()).c_str());
    // A run that did not exit normally gives -1, which matches none of the statuses expected here.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int make_icon(const std::string& args) { return run_tool(MAKE_ICON, args); }
int make_icon_pixels(const std::string& args) { return run_tool(MAKE_ICON_PIXELS, args); }

// Each refused command line ends with its status and says what is wrong.
struct Refusal {
    const char* args;
    int status;
    const char* says;
};

void expect_refusals(int (*run)(const std::string&), std::initializer_list<Refusal> refusals) {
    for (const Refusal& r : refusals) {
        // A wrong status does not stop the loop, so the remaining cases still run. The message has
        // to be read before the next run overwrites it.
        EXPECT_EQ(run(r.args), r.status) << r.args;
        const std::string said = text_of(said_file());
        EXPECT_NE(said.find(r.says), std::string::npos) << r.args << ": " << said;
    }
}

TEST(MakeIcon, WritesScaledPngs) {
    RgbImage shot = filled(64, 35, teal);
    for (int x = 0; x < 64; ++x) set(shot, x, 0, red);  // outside the part taken
    ASSERT_TRUE(pc::write_png("shot.png", shot));
    // The part starts at column 8, row 5 and is 48 by 30, so it ends on the picture's last row.
    // One call makes both outputs, and 96x72 stretches it by 2 across and 2.4 down.
    ASSERT_EQ(make_icon("shot.png 8 5 48 30 png:16x16:icon16.png png:96x72:wide.png"), 0) << text_of(said_file());

    for (const auto& [file, w, h] : {std::tuple{"icon16.png", 16, 16}, {"wide.png", 96, 72}}) {
        const auto png = pc::read_png(file);
        ASSERT_TRUE(png) << file;
        EXPECT_EQ(png->width, w) << file;
        EXPECT_EQ(png->height, h) << file;
        // The top left pixel lies nearest the red row, so it would be the first to show a part
        // taken too high.
        EXPECT_EQ(png->at(0, 0), teal) << file;
    }
}

TEST(MakeIcon, RefusesWhatItCannotMake) {
    RgbImage shot = filled(64, 35, teal);
    // Tests may run at the same time in one folder, so this picture has another name than the one
    // in WritesScaledPngs.
    ASSERT_TRUE(pc::write_png("small.png", shot));
    // Status 2 stands for a command line that cannot be right, 1 for a file that cannot be read or
    // written. A height of "x8" is expected to fail as an area outside the picture, not as a usage
    // error.
    expect_refusals(make_icon, {
                                   Refusal{"small.png 0 0 64", 2, "usage"},
                                   Refusal{"missing.png 0 0 8 8 png:8x8:x.png", 1, "missing or not a PNG"},
                                   Refusal{"small.png 60 0 8 8 png:8x8:x.png", 2, "not inside the 64x35 picture"},
                                   Refusal{"small.png 0 0 8 x8 png:8x8:x.png", 2, "not inside"},
                                   Refusal{"small.png 0 0 8 8 png:0x8:x.png", 2, "bad output"},
                                   Refusal{"small.png 0 0 8 8 png:8x8:", 2, "bad output"},
                                   Refusal{"small.png 0 0 8 8 jpg:8x8:x.jpg", 2, "bad output"},
                                   Refusal{"small.png 0 0 8 8 cpp:8:demo:.", 2, "bad output"},
                                   Refusal{"small.png 0 0 8 8 png:8x8:no/such/folder/x.png", 1, "no/such/folder/x.png"},
                               });
    // A mistyped output after a good one: nothing is written.
    EXPECT_EQ(make_icon("small.png 0 0 8 8 png:8x8:first.png png:8y8:second.png"), 2);
    // No other test here writes first.png, so finding it would mean the good output was made
    // before the bad one was noticed.
    EXPECT_FALSE(pc::read_png("first.png"));
}

// A side x side RGBA PNG of one colour with one clear pixel at the top left.
bool write_rgba_png(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {0, 170, 170, 255});
    // Clears all four bytes of the first pixel, alpha included, so the picture needs at least one
    // pixel.
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The row stride of 0 tells libpng that the rows are packed without gaps.
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(MakeIconPixels, WritesThePixelsWithTheirAlphaAsSource) {
    ASSERT_TRUE(write_rgba_png("pixels_3x3.png", 3, 3));
    ASSERT_EQ(make_icon_pixels("pixels_3x3.png demo_game ."), 0) << text_of(said_file());
    const std::string header = text_of("demo_game_icon.h");
    EXPECT_NE(header.find("inline constexpr int demo_game_size = 3;"), std::string::npos) << header;
    EXPECT_NE(header.find("extern const std::uint8_t demo_game_rgba[demo_game_size * demo_game_size * 4];"),
              std::string::npos)
        << header;
    const std::string source = text_of("demo_game_icon.cpp");
    // Nine pixels less the clear one leave eight.
    EXPECT_EQ(count(source, "0,170,170,255,"), 8u) << source;
    // The clear pixel must come directly after the opening brace's line, which is 4 characters
    // past the start of "= {\n". If neither text is found, npos + 4 wraps round to 3 and the
    // comparison still fails.
    EXPECT_EQ(source.find("    0,0,0,0, 0,170,170,255,"), source.find("= {\n") + 4) << source;
}

TEST(MakeIconPixels, RefusesWhatItCannotMake) {
    ASSERT_TRUE(write_rgba_png("pixels_4x4.png", 4, 4));
    ASSERT_TRUE(write_rgba_png("pixels_4x3.png", 4, 3));
    // NAME becomes part of C++ identifiers such as demo_game_size, hence the cases with a hyphen
    // and a leading digit. The picture that is not square counts as a bad file, status 1, not as a
    // bad command line.
    expect_refusals(make_icon_pixels, {
                                          Refusal{"pixels_4x4.png demo", 2, "usage"},
                                          Refusal{"missing.png demo .", 1, "missing or not a PNG"},
                                          Refusal{"pixels_4x3.png demo .", 1, "4x3, not a square"},
                                          Refusal{"pixels_4x4.png Bad-Name .", 2, "bad NAME"},
                                          Refusal{"pixels_4x4.png 9lives .", 2, "bad NAME"},
                                          Refusal{"pixels_4x4.png demo no/such/folder", 1, "cannot write"},
                                      });
}

}  // namespace
