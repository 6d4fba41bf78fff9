// SPDX-License-Identifier: MIT
// The window front end run for real on SDL's dummy video driver and software
// renderer: frames read back from the renderer, keys from synthetic SDL events.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "pc/front/front_ends.h"
#include "pc/front/window.h"
#include "pc/front/window_keys.h"
#include "pc/machine.h"
#include "tests/support/case_folder.h"
#include "tests/support/own_folder.h"

namespace pc::window {
namespace {

TEST(WindowPlacement, FourThreeSharpOrInWholeStepsOfHeight) {
    struct Case {
        Scale scale;
        int out_w, out_h, src_w, src_h;
        Placement want;
    };
    constexpr Scale sharp = Scale::sharp, nearest = Scale::nearest;
    const Case cases[] = {
        {sharp, 960, 720, 640, 350, {0, 0, 960, 720}},         // the starting window fills
        {sharp, 800, 600, 640, 350, {0, 0, 800, 600}},
        {sharp, 1920, 1080, 640, 200, {240, 0, 1440, 1080}},   // full screen: bars left and right
        {sharp, 700, 1000, 640, 350, {0, 237, 700, 525}},      // narrow: bars above and below
        {sharp, 600, 300, 640, 350, {100, 0, 400, 300}},       // smaller than the screen
        {nearest, 960, 720, 640, 350, {13, 10, 933, 700}},     // whole steps of the height
        {nearest, 960, 720, 640, 200, {80, 60, 800, 600}},     // CGA 640 x 200 fills the same 4:3
        {nearest, 960, 720, 320, 200, {80, 60, 800, 600}},
        {nearest, 1920, 1080, 640, 350, {260, 15, 1400, 1050}},
        {nearest, 1920, 1080, 640, 200, {293, 40, 1333, 1000}},
        {nearest, 2000, 700, 640, 350, {533, 0, 933, 700}},    // wide window: bars left and right
        {nearest, 700, 1000, 640, 350, {116, 325, 467, 350}},  // narrow: the width limits the step
        {nearest, 600, 300, 640, 350, {100, 0, 400, 300}},     // less than one step: fitted 4:3
        {nearest, 400, 600, 640, 350, {0, 150, 400, 300}},
        {sharp, 0, 0, 640, 350, {}},
        {nearest, 0, 0, 640, 350, {}},
        // Outputs past the largest picture: that picture, in the middle.
        {sharp, 3840, 2880, 640, 350, {0, 0, 3840, 2880}},
        {sharp, 7680, 4320, 640, 350, {1920, 720, 3840, 2880}},
        {sharp, 32767, 32767, 640, 200, {14463, 14943, 3840, 2880}},
        {nearest, 32767, 1000, 640, 350, {15917, 150, 933, 700}},
        {nearest, 32767, 32767, 640, 200, {14517, 14983, 3733, 2800}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(place_picture(c.out_w, c.out_h, c.src_w, c.src_h, c.scale), c.want)
            << (c.scale == sharp ? "sharp " : "nearest ") << c.out_w << "x" << c.out_h << " showing " << c.src_w
            << "x" << c.src_h;
    }
}

TEST(WindowScale, TapsOfSharpAndNearestScaling) {
    // Whole steps are nearest-neighbour exactly, sharp or not.
    EXPECT_EQ(axis_taps(600, 200, Scale::sharp), axis_taps(600, 200, Scale::nearest));
    EXPECT_EQ(axis_taps(640, 640, Scale::sharp), axis_taps(640, 640, Scale::nearest));
    for (const Tap& t : axis_taps(1050, 350, Scale::sharp)) EXPECT_EQ(t.weight, 0);

    // 4 source pixels to 10 output pixels: prescaled by 2 to 8, then linear. Output
    // pixel centres fall at 0.8 * (i + 1/2) - 1/2 prescaled pixels; each source pixel
    // weighs 2.5 output pixels in all.
    const std::vector<Tap> want = {{0, 0, 0}, {0, 0, 0}, {0, 1, 128}, {1, 1, 0}, {1, 2, 25},
                                   {1, 2, 230}, {2, 2, 0}, {2, 3, 128}, {3, 3, 0}, {3, 3, 0}};
    EXPECT_EQ(axis_taps(10, 4, Scale::sharp), want);
    EXPECT_EQ(prescale_step(10, 4), 2);
    EXPECT_EQ(prescale_step(3, 4), 1);

    // The output pixels to make again when a source pixel changes: all that read it.
    EXPECT_EQ(output_range(want, 1, 2), (std::pair<int, int>{2, 6}));
    EXPECT_EQ(output_range(want, 0, 4), (std::pair<int, int>{0, 10}));
    EXPECT_EQ(output_range(want, 3, 4), (std::pair<int, int>{7, 10}));
}

TEST(WindowScale, ChangedRegionsAreBandsOfChangedRows) {
    const int w = 6;
    std::vector<std::uint32_t> before(static_cast<std::size_t>(w) * 5, 0), after = before;
    EXPECT_TRUE(changed_regions(before, after, w).empty());
    after[1 * w + 2] = 1;  // rows 1-2 changed in columns 2 and 4
    after[2 * w + 4] = 1;
    after[4 * w + 0] = 1;  // row 4, column 0; row 3 unchanged between them
    after[4 * w + 5] = 1;
    EXPECT_EQ(changed_regions(before, after, w), (std::vector<Region>{{2, 1, 5, 3}, {0, 4, 6, 5}}));
}

TEST(WindowScale, FirstWindowSizeFromTheDesktop) {
    struct Case {
        int usable_w, usable_h;
        WindowSize want;
    };
    const Case cases[] = {
        {1920, 1080, {960, 720}},    // as ever on a 1080-line desktop
        {1920, 1050, {960, 720}},    // with a panel
        {3840, 2160, {2240, 1680}},  // 192 dpi: the same share of the screen
        {2560, 1440, {1280, 960}},
        {1366, 768, {640, 480}},
        {640, 480, {586, 440}},      // too small for 640 x 480 with its frame
        {0, 0, {960, 720}},          // no desktop to ask
    };
    for (const Case& c : cases)
        EXPECT_EQ(first_window_size(c.usable_w, c.usable_h), c.want) << c.usable_w << "x" << c.usable_h;
}

TEST(WindowCursor, ShapeToScanLinesOfTheCell) {
    struct Case {
        int start, end, cell_h;
        CursorLines want;
    };
    const Case cases[] = {
        {6, 7, 14, {true, 12, 13}},     // the BIOS underline, 8-line convention
        {0, 7, 14, {true, 0, 13}},      // block
        {7, 7, 14, {true, 13, 13}},
        {11, 12, 14, {true, 11, 12}},   // already in lines of the 14-line cell
        {0, 15, 14, {true, 0, 13}},     // clipped to the cell
        {14, 15, 14, {}},               // below the cell
        {7, 6, 14, {}},                 // start past the end
        {0x26, 7, 14, {}},              // bit 5: hidden
        {6, 7, 8, {true, 6, 7}},
    };
    for (const Case& c : cases) {
        const CursorShape shape{static_cast<std::uint8_t>(c.start), static_cast<std::uint8_t>(c.end)};
        EXPECT_EQ(cursor_lines(shape, c.cell_h), c.want) << c.start << "-" << c.end << " on " << c.cell_h;
    }
}

TEST(WindowFactory, OffscreenDriversAreNoDisplay) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    EXPECT_EQ(make_window_display("tarnok"), nullptr);
    // The window itself opens there, and says where it is.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    const auto window = WindowDisplay::open("tarnok", Options{});
    ASSERT_NE(window, nullptr) << SDL_GetError();
    EXPECT_TRUE(window->offscreen());
}

// The window opened last: SDL numbers its windows as it makes them.
SDL_Window* last_window() {
    SDL_Window* found = nullptr;
    for (Uint32 id = 1; id < (1u << 16); ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) found = w;
    return found;
}

std::string shown_title() { return SDL_GetWindowTitle(last_window()); }

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { reopen(Scale::sharp); }

    // A fresh window at 960 x 720 scaling as asked, on the processor as SDL's software
    // renderer is served, or as a graphics card would scale.
    void reopen(Scale scale, bool scale_on_gpu = false) {
        display.reset();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        Options options;
        options.now_ms = [this] { return clock_ms; };
        options.scale = scale;
        options.scale_on_gpu = scale_on_gpu;
        display = WindowDisplay::open("tarnok", options);
        ASSERT_NE(display, nullptr) << SDL_GetError();
        resize(960, 720);
    }

    void resize(int w, int h) {
        SDL_SetWindowSize(last_window(), w, h);
        display->next_event(video, 0);  // takes in the resize
    }

    // The output pixel showing the middle of source pixel (x, y).
    static Rgb shown(const RgbImage& out, Placement p, int src_w, int src_h, int x, int y) {
        const int ox = p.x + static_cast<int>((x + 0.5) * p.w / src_w);
        const int oy = p.y + static_cast<int>((y + 0.5) * p.h / src_h);
        return out.at(ox, oy);
    }

    // The smallest rectangle holding every non-black pixel.
    static Placement lit_box(const RgbImage& out) {
        int x0 = out.width, y0 = out.height, x1 = -1, y1 = -1;
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                if (!(out.at(x, y) == Rgb{})) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
        }
        return x1 < 0 ? Placement{} : Placement{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

    std::optional<InputEvent> send_key(SDL_Scancode sc, Uint16 mods, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        e.key.keysym.mod = mods;
        SDL_PushEvent(&e);
        return display->next_event(video, 0);
    }

    std::optional<InputEvent> send_text(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
        return display->next_event(video, 0);
    }

    std::uint64_t clock_ms = 1000;
    Video video;
    std::unique_ptr<WindowDisplay> display;
};

TEST_F(WindowTest, GraphicsThroughThePaletteAtFourThree) {
    ASSERT_TRUE(video.set_mode(16));
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) video.set_pixel(x, y, x < 320 ? 1 : 14);
    }
    RgbImage out = display->read_back(video);
    ASSERT_EQ(out.width, 960);
    ASSERT_EQ(out.height, 720);
    const Placement p = place_picture(960, 720, 640, 350);
    EXPECT_EQ(lit_box(out), p);
    EXPECT_EQ(shown(out, p, 640, 350, 0, 0), ega_rgb(default_ega_palette()[1]));
    EXPECT_EQ(shown(out, p, 640, 350, 639, 349), ega_rgb(default_ega_palette()[14]));
    resize(1100, 720);  // wider than 4:3: black bars left and right
    out = display->read_back(video);
    EXPECT_EQ(lit_box(out), place_picture(1100, 720, 640, 350));
    EXPECT_EQ(lit_box(out), (Placement{70, 0, 960, 720}));
    resize(960, 720);

    // A new palette value shows on the next frame, pixels untouched.
    video.set_palette_register(1, 0x24);  // rgbRGB 100100: bright red
    out = display->read_back(video);
    EXPECT_EQ(shown(out, p, 640, 350, 0, 0), ega_rgb(0x24));
    EXPECT_EQ(ega_rgb(0x24), (Rgb{0xFF, 0, 0}));
}

// The sizes a window is often given: neither whole steps of the picture nor 4:3.
constexpr WindowSize common_sizes[] = {{800, 600}, {1280, 720}, {1920, 1080}};

// How much of colour `line` rather than of `around` the pixel shows: 0 none, 1 all.
double share_of(Rgb pixel, Rgb line, Rgb around) {
    const double d[3] = {double(line.r) - around.r, double(line.g) - around.g, double(line.b) - around.b};
    const double q[3] = {double(pixel.r) - around.r, double(pixel.g) - around.g, double(pixel.b) - around.b};
    const double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    return len2 == 0 ? 1 : (q[0] * d[0] + q[1] * d[1] + q[2] * d[2]) / len2;
}

TEST_F(WindowTest, SharpStrokesKeepEveryColumnAndLineWithEqualWeight) {
    ASSERT_TRUE(video.set_mode(16));
    const Rgb white = ega_rgb(default_ega_palette()[15]);
    for (const WindowSize size : common_sizes) {
        resize(size.w, size.h);
        const Placement p = place_picture(size.w, size.h, 640, 350);
        const auto x_taps = axis_taps(p.w, 640, Scale::sharp);
        const auto y_taps = axis_taps(p.h, 350, Scale::sharp);
        // One-pixel lines three pixels apart, across and then down.
        for (const bool vertical : {true, false}) {
            video.fill_pixels(0);
            for (int y = 0; y < 350; ++y)
                for (int x = 0; x < 640; ++x)
                    if ((vertical ? x : y) % 4 == 1) video.set_pixel(x, y, 15);
            const RgbImage out = display->read_back(video);
            ASSERT_EQ(out.width, size.w);
            const int src_len = vertical ? 640 : 350;
            const double want = double(vertical ? p.w : p.h) / src_len;  // output pixels a source pixel is
            for (int line = 1; line < src_len; line += 4) {
                const auto [first, last] = output_range(vertical ? x_taps : y_taps, line, line + 1);
                double weight = 0, peak = 0;
                for (int o = first; o < last; ++o) {
                    // Across the middle of the picture.
                    const Rgb px = vertical ? out.at(p.x + o, p.y + p.h / 2) : out.at(p.x + p.w / 2, p.y + o);
                    const double share = share_of(px, white, Rgb{});
                    weight += share;
                    peak = std::max(peak, share);
                }
                EXPECT_NEAR(weight, want, 0.2) << (vertical ? "column " : "line ") << line << " at " << size.w
                                               << "x" << size.h;
                EXPECT_GE(peak, 0.55) << (vertical ? "column " : "line ") << line << " at " << size.w << "x"
                                      << size.h;
            }
        }
    }
}

TEST_F(WindowTest, SharpWholeStepsAreTheNearestNeighbourPicture) {
    ASSERT_TRUE(video.set_mode(5));  // 320 x 200: 1600 x 1200 is 5 x 6 of it and 4:3
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) video.set_pixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) % 4));
    resize(1600, 1200);
    const RgbImage out = display->read_back(video);
    ASSERT_EQ(out.width, 1600);
    ASSERT_EQ(out.height, 1200);
    const RgbImage src = render_screen(video);
    int wrong = 0;
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x)
            if (!(out.at(x, y) == src.at(x / 5, y / 6)) && ++wrong <= 5)
                ADD_FAILURE() << "window pixel " << x << "," << y << " is not source pixel " << x / 5 << ","
                              << y / 6;
    EXPECT_EQ(wrong, 0);
}

// A line drawn in the window is a line the player sees: every pixel of a vertical
// stroke at least two lines long, between pixels of other colours, shows in its own
// colour more than in theirs somewhere in the window pixels made from it.
void expect_vertical_strokes_visible(WindowDisplay& display, const Video& video, WindowSize size,
                                     const std::string& what) {
    const RgbImage src = render_screen(video);
    const RgbImage out = display.read_back(video);
    ASSERT_EQ(out.width, size.w);
    const Placement p = place_picture(size.w, size.h, src.width, src.height);
    const auto x_taps = axis_taps(p.w, src.width, Scale::sharp);
    const auto y_taps = axis_taps(p.h, src.height, Scale::sharp);
    int strokes = 0, faint = 0;
    for (int y = 0; y < src.height; ++y)
        for (int x = 1; x + 1 < src.width; ++x) {
            const Rgb c = src.at(x, y), l = src.at(x - 1, y), r = src.at(x + 1, y);
            const bool run = (y > 0 && src.at(x, y - 1) == c) || (y + 1 < src.height && src.at(x, y + 1) == c);
            if (c == l || c == r || !run) continue;
            ++strokes;
            const Rgb around{static_cast<std::uint8_t>((l.r + r.r) / 2), static_cast<std::uint8_t>((l.g + r.g) / 2),
                             static_cast<std::uint8_t>((l.b + r.b) / 2)};
            const auto [x0, x1] = output_range(x_taps, x, x + 1);
            const auto [y0, y1] = output_range(y_taps, y, y + 1);
            double best = 0;
            for (int oy = y0; oy < y1; ++oy)
                for (int ox = x0; ox < x1; ++ox) best = std::max(best, share_of(out.at(p.x + ox, p.y + oy), c, around));
            if (best < 0.5 && ++faint <= 5)
                ADD_FAILURE() << what << " at " << size.w << "x" << size.h << ": the stroke at " << x << "," << y
                              << " shows only " << best << " of its colour";
        }
    EXPECT_GT(strokes, 0) << what;
    EXPECT_EQ(faint, 0) << what << " at " << size.w << "x" << size.h << ": of " << strokes << " strokes";
}

TEST_F(WindowTest, SharpKeepsEveryStrokeOfGusherquestsView) {
    // The 3-D view as the game draws it, from a headless run of the game.
    const std::string cmd = "printf 'e<ret>m<dump>' > view.keys && env -u PC_SCALE PC_DISPLAY=headless "
                            "PC_KEYS=view.keys PC_DUMP=view PC_TICKS=1000 " BUILD_DIR "/gusherquest > /dev/null 2>&1";
    if (std::system(cmd.c_str()) == -1 || !std::ifstream("view-1.png")) GTEST_SKIP() << "gusherquest is not built";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, "view-1.png"));
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    ASSERT_EQ(image.width, 640u);
    ASSERT_EQ(image.height, 350u);
    // The game loads a palette of its own: each colour of the picture becomes a
    // palette register holding it.
    ASSERT_TRUE(video.set_mode(16));
    std::vector<Rgb> colours;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint8_t* px = &rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
            const Rgb c{px[0], px[1], px[2]};
            auto at = std::find(colours.begin(), colours.end(), c);
            if (at == colours.end()) {
                ASSERT_LT(colours.size(), 16u) << "more than 16 colours";
                int value = 0;
                while (value < 64 && !(ega_rgb(static_cast<std::uint8_t>(value)) == c)) ++value;
                ASSERT_LT(value, 64) << "pixel " << x << "," << y << " is no EGA colour";
                video.set_palette_register(static_cast<int>(colours.size()), static_cast<std::uint8_t>(value));
                at = colours.insert(colours.end(), c);
            }
            video.set_pixel(x, y, static_cast<std::uint8_t>(at - colours.begin()));
        }
    for (const WindowSize size : common_sizes) {
        resize(size.w, size.h);
        expect_vertical_strokes_visible(*display, video, size, "gusherquest's 3-D view");
    }
}

// Only the window pixels made from what changed are made again; the frame must be
// the one drawn from scratch (a window of another size and back redraws it all).
TEST_F(WindowTest, ChangesRedrawnInPlaceMatchAWholeRedraw) {
    auto redrawn_whole = [&] {
        resize(1280, 721);
        display->read_back(video);
        resize(1280, 720);
        return display->read_back(video).rgb;
    };
    for (const Scale scale : {Scale::sharp, Scale::nearest}) {
        reopen(scale);
        resize(1280, 720);
        const char* name = scale == Scale::sharp ? "sharp" : "nearest";
        ASSERT_TRUE(video.set_mode(16));
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x) video.set_pixel(x, y, static_cast<std::uint8_t>((x / 7 + y / 5) % 16));
        display->read_back(video);
        // A peg's worth in the middle, and single pixels at the corners and edges.
        for (int y = 100; y < 130; ++y)
            for (int x = 300; x < 340; ++x) video.set_pixel(x, y, 15);
        for (const auto& [x, y] : {std::pair{0, 0}, {639, 349}, {639, 0}, {0, 349}, {320, 0}})
            video.set_pixel(x, y, 12);
        const auto changed = display->read_back(video).rgb;
        EXPECT_TRUE(changed == redrawn_whole()) << name << ": graphics";

        // Text: the cursor blinks and moves, a character changes under it.
        ASSERT_TRUE(video.set_mode(3));
        video.set_cursor(24, 79);
        video.write_char('x', 0x1E);
        display->read_back(video);
        clock_ms += blink_phase_ms;
        display->read_back(video);
        video.set_cursor(0, 0);
        video.write_char('y', 0x4F);
        const auto moved = display->read_back(video).rgb;
        EXPECT_TRUE(moved == redrawn_whole()) << name << ": the cursor moved";
        clock_ms += blink_phase_ms;
        const auto blinked = display->read_back(video).rgb;
        EXPECT_FALSE(blinked == moved) << name << ": the cursor did not blink";
        EXPECT_TRUE(blinked == redrawn_whole()) << name << ": the cursor blinked";
    }
}

// On a graphics card the picture is prescaled into a render target and filtered by
// the card; that path, run on SDL's software renderer, shows what the processor's
// sharp scaler shows, within the filters' rounding.
TEST_F(WindowTest, ScaledOnTheCardAsOnTheProcessor) {
    ASSERT_TRUE(video.set_mode(16));
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) video.set_pixel(x, y, static_cast<std::uint8_t>(x % 3 == 0 ? 15 : (y / 9) % 16));
    for (const WindowSize size : common_sizes) {
        reopen(Scale::sharp, false);
        resize(size.w, size.h);
        const RgbImage cpu = display->read_back(video);
        reopen(Scale::sharp, true);
        resize(size.w, size.h);
        const RgbImage gpu = display->read_back(video);
        ASSERT_EQ(cpu.rgb.size(), gpu.rgb.size());
        int worst = 0;
        for (std::size_t i = 0; i < cpu.rgb.size(); ++i) worst = std::max(worst, std::abs(int(cpu.rgb[i]) - int(gpu.rgb[i])));
        EXPECT_LE(worst, 8) << size.w << "x" << size.h << ": a channel differs by " << worst;
    }
}

TEST_F(WindowTest, NearestTwoHundredLinesInWholeStepsAndTheWindowFollowsResizes) {
    reopen(Scale::nearest);
    ASSERT_TRUE(video.set_mode(6));
    for (int x = 0; x < 640; ++x) video.set_pixel(x, 100, 1);
    RgbImage out = display->read_back(video);
    // Three output lines for each of the 200 lines, the picture 4:3.
    EXPECT_EQ(lit_box(out), (Placement{80, 60 + 300, 800, 3}));
    for (int x = 0; x < 640; ++x) video.set_pixel(x, 0, 1), video.set_pixel(x, 199, 1);
    out = display->read_back(video);
    EXPECT_EQ(lit_box(out), (Placement{80, 60, 800, 600}));

    resize(1600, 900);
    out = display->read_back(video);
    ASSERT_EQ(out.width, 1600);
    EXPECT_EQ(lit_box(out), place_picture(1600, 900, 640, 200, Scale::nearest));
    EXPECT_EQ(lit_box(out).h, 800);
}

TEST_F(WindowTest, TextWithBrightBackgroundsAndTheBlinkingCursor) {
    reopen(Scale::nearest);  // every scan line of the cell one output line or more, unblended
    ASSERT_TRUE(video.set_mode(3));
    video.set_cursor(0, 0);
    video.write_char(' ', 0xE0);  // attribute bit 7: bright yellow background
    video.set_cursor(5, 10);
    video.write_char(' ', 0x1E);  // yellow on blue, where the cursor stands
    const Placement p = place_picture(960, 720, 640, 350, Scale::nearest);
    auto at = [&](const RgbImage& out, int x, int y) { return shown(out, p, 640, 350, x, y); };
    const int cx = 10 * 8 + 3, cy = 5 * 14;

    RgbImage out = display->read_back(video);
    EXPECT_EQ(at(out, 3, 3), text_rgb(14));
    // The mode's own underline, lines 11 and 12, in the character's colour.
    EXPECT_EQ(at(out, cx, cy + 10), text_rgb(1));
    EXPECT_EQ(at(out, cx, cy + 11), text_rgb(14));
    EXPECT_EQ(at(out, cx, cy + 12), text_rgb(14));
    EXPECT_EQ(at(out, cx, cy + 13), text_rgb(1));
    // The CGA's 6-7 is the same underline at the foot of the taller cell.
    video.set_cursor_shape(CursorShape{6, 7});
    out = display->read_back(video);
    EXPECT_EQ(at(out, cx, cy + 11), text_rgb(1));
    EXPECT_EQ(at(out, cx, cy + 12), text_rgb(14));
    EXPECT_EQ(at(out, cx, cy + 13), text_rgb(14));

    clock_ms += blink_phase_ms;  // the off phase
    out = display->read_back(video);
    EXPECT_EQ(at(out, cx, cy + 13), text_rgb(1));
    clock_ms += blink_phase_ms;
    out = display->read_back(video);
    EXPECT_EQ(at(out, cx, cy + 13), text_rgb(14));
    // A blink redraws only the cursor's cell: the frame is the one drawn from scratch.
    video.touch();
    EXPECT_TRUE(display->read_back(video).rgb == out.rgb);

    video.set_cursor_shape(CursorShape{0, 7});  // block
    out = display->read_back(video);
    EXPECT_EQ(at(out, cx, cy), text_rgb(14));
    EXPECT_EQ(at(out, cx, cy + 7), text_rgb(14));

    video.set_cursor_shape(CursorShape{0x20, 7});  // hidden
    out = display->read_back(video);
    EXPECT_EQ(at(out, cx, cy), text_rgb(1));
    EXPECT_EQ(at(out, cx, cy + 13), text_rgb(1));
}

TEST_F(WindowTest, FramesOnlyForChangesAndAtMostOnePerRefresh) {
    ASSERT_TRUE(video.set_mode(16));
    EXPECT_EQ(shown_title(), "tarnok");
    display->present(video);
    EXPECT_EQ(display->frames_shown(), 1);
    clock_ms += 100;
    EXPECT_FALSE(display->next_event(video, 0));  // the window's own events after opening
    const int settled = display->frames_shown();
    clock_ms += 100;
    display->present(video);
    EXPECT_FALSE(display->next_event(video, 0));
    EXPECT_EQ(display->frames_shown(), settled);  // nothing changed

    video.set_pixel(1, 1, 4);
    display->present(video);
    EXPECT_EQ(display->frames_shown(), settled + 1);
    video.set_pixel(2, 1, 4);
    display->present(video);  // within the same refresh: held back
    EXPECT_EQ(display->frames_shown(), settled + 1);
    clock_ms += 20;
    EXPECT_FALSE(display->next_event(video, 0));  // shown once due, also while waiting
    EXPECT_EQ(display->frames_shown(), settled + 2);
}

// The first frame's timing line for the benchmark: written on standard error, and
// when it cannot be (a reader gone) the window goes on, without SIGPIPE ending it.
TEST_F(WindowTest, FirstFrameTimingLineAndAStandardErrorThatIsGone) {
    struct Case {
        const char* what;
        bool reader_gone;
    };
    for (const Case c : {Case{"a reader", false}, Case{"no reader", true}}) {
        int pipe_ends[2];
        ASSERT_EQ(pipe(pipe_ends), 0);
        const int saved_stderr = dup(STDERR_FILENO);
        ASSERT_GE(saved_stderr, 0);
        if (c.reader_gone) close(pipe_ends[0]);
        ASSERT_EQ(setenv("PC_WINDOW_STATS", "1", 1), 0);
        ASSERT_GE(dup2(pipe_ends[1], STDERR_FILENO), 0);
        reopen(Scale::sharp);
        ASSERT_TRUE(video.set_mode(16));
        display->present(video);
        dup2(saved_stderr, STDERR_FILENO);
        unsetenv("PC_WINDOW_STATS");
        close(saved_stderr);
        close(pipe_ends[1]);
        EXPECT_EQ(display->frames_shown(), 1) << c.what;
        if (c.reader_gone) continue;
        char line[80] = {};
        const ssize_t n = read(pipe_ends[0], line, sizeof line - 1);
        close(pipe_ends[0]);
        const std::string text(line, n > 0 ? static_cast<std::size_t>(n) : 0);
        EXPECT_TRUE(text.starts_with("window: first frame at ") && text.ends_with(" ms\n")) << text;
    }
}

TEST_F(WindowTest, KeysThroughTheTable) {
    struct Case {
        SDL_Scancode sc;
        Uint16 mods;
        Key want;
    };
    const Case cases[] = {
        {SDL_SCANCODE_RETURN, KMOD_NONE, Key::character(13)},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, Key::character(13)},
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, Key::character(27)},
        {SDL_SCANCODE_BACKSPACE, KMOD_NONE, Key::character(8)},
        {SDL_SCANCODE_TAB, KMOD_NONE, Key::character(9)},
        {SDL_SCANCODE_TAB, KMOD_LSHIFT, Key::extended(15)},
        {SDL_SCANCODE_A, KMOD_LCTRL, Key::character(1)},
        {SDL_SCANCODE_Z, KMOD_RCTRL | KMOD_CAPS, Key::character(26)},
        {SDL_SCANCODE_A, KMOD_LALT, Key::extended(30)},
        {SDL_SCANCODE_UP, KMOD_NONE, Key::extended(scan::up)},
        {SDL_SCANCODE_DOWN, KMOD_NONE, Key::extended(scan::down)},
        {SDL_SCANCODE_LEFT, KMOD_NONE, Key::extended(scan::left)},
        {SDL_SCANCODE_RIGHT, KMOD_LSHIFT, Key::extended(scan::right)},
        {SDL_SCANCODE_PAGEUP, KMOD_NONE, Key::extended(scan::pgup)},
        {SDL_SCANCODE_PAGEDOWN, KMOD_NONE, Key::extended(scan::pgdn)},
        {SDL_SCANCODE_HOME, KMOD_NONE, Key::extended(scan::home)},
        {SDL_SCANCODE_END, KMOD_NONE, Key::extended(scan::end)},
        {SDL_SCANCODE_INSERT, KMOD_NONE, Key::extended(scan::ins)},
        {SDL_SCANCODE_DELETE, KMOD_NONE, Key::extended(scan::del)},
        {SDL_SCANCODE_F1, KMOD_NONE, Key::extended(scan::f1)},
        {SDL_SCANCODE_F10, KMOD_NONE, Key::extended(scan::f10)},
        {SDL_SCANCODE_F1, KMOD_LSHIFT, Key::extended(scan::shift_f1)},
        {SDL_SCANCODE_F10, KMOD_RSHIFT, Key::extended(scan::shift_f10)},
        {SDL_SCANCODE_KP_8, KMOD_NONE, Key::extended(scan::up)},  // Num Lock off
        {SDL_SCANCODE_KP_3, KMOD_NONE, Key::extended(scan::pgdn)},
        {SDL_SCANCODE_KP_7, KMOD_NONE, Key::extended(scan::home)},
        {SDL_SCANCODE_KP_0, KMOD_NONE, Key::extended(scan::ins)},
        {SDL_SCANCODE_KP_PERIOD, KMOD_NONE, Key::extended(scan::del)},
        {SDL_SCANCODE_KP_4, KMOD_NUM | KMOD_LSHIFT, Key::extended(scan::left)},
    };
    for (const Case& c : cases) {
        const auto ev = send_key(c.sc, c.mods);
        ASSERT_TRUE(ev) << SDL_GetScancodeName(c.sc) << " mods " << c.mods;
        EXPECT_EQ(ev->kind, InputEvent::Kind::key);
        EXPECT_EQ(ev->key, c.want) << SDL_GetScancodeName(c.sc) << " mods " << c.mods << ": got "
                                   << int(ev->key.code) << "," << int(ev->key.scan);
    }
    // Held keys repeat.
    const auto again = send_key(SDL_SCANCODE_UP, KMOD_NONE, true);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->key, Key::extended(scan::up));
}

TEST_F(WindowTest, CharactersComeFromTextInput) {
    struct Case {
        SDL_Scancode sc;
        Uint16 mods;
        const char* text;
        int want;  // -1: nothing reaches the program
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, KMOD_NONE, "a", 'a'},
        {SDL_SCANCODE_A, KMOD_LSHIFT, "A", 'A'},
        {SDL_SCANCODE_A, KMOD_CAPS, "A", 'A'},
        {SDL_SCANCODE_1, KMOD_LSHIFT, "!", '!'},
        {SDL_SCANCODE_SPACE, KMOD_NONE, " ", ' '},
        {SDL_SCANCODE_KP_8, KMOD_NUM, "8", '8'},       // Num Lock on
        {SDL_SCANCODE_E, KMOD_RALT, "\xC3\xA9", 130},  // AltGr: e acute, code page 437
        {SDL_SCANCODE_B, KMOD_LALT, "b", -1},          // Alt+B gave its own two-code key
        {SDL_SCANCODE_UNKNOWN, KMOD_NONE, "\xE2\x82\xAC", -1},  // the euro sign is not in 437
    };
    for (const Case& c : cases) {
        if (c.mods == KMOD_LALT) {
            ASSERT_TRUE(send_key(c.sc, c.mods));
        } else {
            EXPECT_FALSE(send_key(c.sc, c.mods)) << "key down " << SDL_GetScancodeName(c.sc);
        }
        const auto ev = send_text(c.text);
        if (c.want < 0) {
            EXPECT_FALSE(ev) << c.text;
            continue;
        }
        ASSERT_TRUE(ev) << c.text;
        EXPECT_EQ(ev->key, Key::character(static_cast<std::uint8_t>(c.want))) << c.text;
    }
}

TEST_F(WindowTest, BreakQuitAndTheFrontEndsOwnKeys) {
    for (SDL_Scancode sc : {SDL_SCANCODE_C, SDL_SCANCODE_PAUSE}) {
        const auto ev = send_key(sc, KMOD_LCTRL);
        ASSERT_TRUE(ev);
        EXPECT_EQ(ev->kind, InputEvent::Kind::ctrl_break);
    }
    // Fullscreen toggles never reach the program.
    EXPECT_FALSE(send_key(SDL_SCANCODE_F11, KMOD_NONE));
    EXPECT_FALSE(send_key(SDL_SCANCODE_RETURN, KMOD_LALT));
    EXPECT_FALSE(send_key(SDL_SCANCODE_KP_ENTER, KMOD_RALT));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    SDL_PushEvent(&quit);  // the window's close and the last-window quit come together
    const auto ev = display->next_event(video, 0);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->kind, InputEvent::Kind::quit);
    EXPECT_FALSE(display->next_event(video, 0));
}

TEST_F(WindowTest, ScreenshotNeverOverwritesAndSaysSoInTheTitle) {
    for (int i = 1; i <= 3; ++i) std::remove(("tarnok-screenshot-" + std::to_string(i) + ".png").c_str());
    {
        std::ofstream keep("tarnok-screenshot-1.png");
        keep << "keep";
    }
    ASSERT_TRUE(video.set_mode(16));
    EXPECT_FALSE(send_key(SDL_SCANCODE_F5, KMOD_LCTRL));

    std::ifstream kept("tarnok-screenshot-1.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    std::ifstream png("tarnok-screenshot-2.png", std::ios::binary);
    ASSERT_TRUE(png) << "no screenshot written";
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char*>(head), sizeof head);
    EXPECT_EQ(std::memcmp(head + 1, "PNG", 3), 0);
    // The picture as the dump draws it: 640 x 350 for mode 16, whatever the window's size.
    EXPECT_EQ((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19], 640);
    EXPECT_EQ((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23], 350);

    EXPECT_EQ(shown_title(), "tarnok - saved tarnok-screenshot-2.png");
    clock_ms += title_note_ms;
    display->present(video);
    EXPECT_EQ(shown_title(), "tarnok");
}

// A neighbour who puts a link to a file of theirs in the place of each screenshot the
// moment it is made: the file linked to is never written.
TEST_F(WindowTest, AScreenshotIsNeverWrittenThroughALinkPutInItsPlace) {
    const support::OwnFolder folder{support::case_folder("link")};
    std::ofstream("theirs") << "theirs";
    const int events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(events, 0);
    ASSERT_GE(inotify_add_watch(events, ".", IN_CREATE), 0);
    int swapped = 0;
    int wake[2];
    ASSERT_EQ(pipe(wake), 0);
    std::thread neighbour([&] {
        alignas(inotify_event) char buf[4096];
        for (;;) {
            pollfd fds[2] = {{events, POLLIN, 0}, {wake[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) break;
            const ssize_t n = read(events, buf, sizeof buf);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                const std::string name = e->len > 0 ? e->name : "";
                if (name.rfind("tarnok-screenshot-", 0) != 0) continue;
                if (symlink("theirs", "link") == 0 && rename("link", name.c_str()) == 0) ++swapped;
            }
        }
    });
    ASSERT_TRUE(video.set_mode(16));
    for (int i = 0; i < 10; ++i) send_key(SDL_SCANCODE_F5, KMOD_LCTRL);
    [[maybe_unused]] auto n = write(wake[1], "x", 1);
    neighbour.join();
    close(events);
    close(wake[0]);
    close(wake[1]);
    EXPECT_GT(swapped, 0) << "the neighbour never got in";
    std::ifstream theirs("theirs");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(theirs), {}), "theirs") << "written through the link";
    EXPECT_EQ(shown_title(), "tarnok - saved tarnok-screenshot-10.png");
}

// The window as a machine's front end: typed keys reach the program as the BIOS gives
// them, and closing the window ends the program with the start-up mode back.
TEST(WindowMachine, KeysAndClosingTheWindowThroughTheMachine) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    Options options;
    auto display = WindowDisplay::open("tarnok", options);
    ASSERT_NE(display, nullptr) << SDL_GetError();
    Machine machine(MachineOptions{}, std::move(display));
    ASSERT_TRUE(machine.video.set_mode(16));

    auto key_down = [](SDL_Scancode sc, Uint16 mods) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mods;
        SDL_PushEvent(&e);
    };
    key_down(SDL_SCANCODE_UP, KMOD_NONE);
    EXPECT_EQ(machine.read_code(), 0);
    EXPECT_EQ(machine.read_code(), scan::up);
    key_down(SDL_SCANCODE_C, KMOD_LCTRL);
    EXPECT_TRUE(machine.key_waiting());  // at the first test after a wait
    EXPECT_TRUE(machine.take_break());
    EXPECT_EQ(machine.read_key(), (Key{0, 0}));  // the BIOS's wake-up key after a break

    SDL_Event quit{};
    quit.type = SDL_WINDOWEVENT;
    quit.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&quit);
    try {
        machine.read_key();
        ADD_FAILURE() << "closing the window did not end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_EQ(machine.video.mode(), 3);
}

// The two-code keys the window gives whose scan code is also a letter's code are exactly
// pc::letter_scans, from which tarnok's menu rows name the keys that pick them.
TEST(WindowKeys, TheKeysWithALettersCodeAreTheListedOnes) {
    std::set<int> given, listed;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        for (Uint16 mods : {KMOD_NONE, KMOD_LSHIFT, KMOD_LCTRL, KMOD_LALT, KMOD_NUM}) {
            const KeyPress p = translate_key(static_cast<SDL_Scancode>(sc), mods);
            if (p.kind != KeyPress::Kind::key || !p.key.two_code()) continue;
            const int s = p.key.scan;
            if ((s >= 'A' && s <= 'Z') || (s >= 'a' && s <= 'z')) given.insert(s);
        }
    }
    for (const NamedScan& k : letter_scans) listed.insert(k.scan);
    EXPECT_EQ(given, listed);
}

}  // namespace
}  // namespace pc::window