// The window front end run for real on SDL's dummy video driver and software
// renderer: frames read back from the renderer, keys from synthetic SDL events.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "pc/front/front_ends.h"
#include "pc/front/window_internal.h"
#include "pc/machine.h"

namespace pc::window {
namespace {

TEST(WindowPlacement, FourThreeWithWholeStepsOfHeight) {
    struct Case {
        int out_w, out_h, src_w, src_h;
        Placement want;
    };
    const Case cases[] = {
        {960, 720, 640, 350, {13, 10, 933, 700}},       // the starting window, EGA
        {960, 720, 640, 200, {80, 60, 800, 600}},       // CGA 640 x 200 fills the same 4:3
        {960, 720, 320, 200, {80, 60, 800, 600}},
        {1920, 1080, 640, 350, {260, 15, 1400, 1050}},  // full screen
        {1920, 1080, 640, 200, {293, 40, 1333, 1000}},
        {2000, 700, 640, 350, {533, 0, 933, 700}},      // wide window: bars left and right
        {700, 1000, 640, 350, {116, 325, 467, 350}},    // narrow: the width limits the step
        {600, 300, 640, 350, {100, 0, 400, 300}},       // less than one step: fitted 4:3
        {400, 600, 640, 350, {0, 150, 400, 300}},
        {0, 0, 640, 350, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(place_picture(c.out_w, c.out_h, c.src_w, c.src_h), c.want)
            << c.out_w << "x" << c.out_h << " showing " << c.src_w << "x" << c.src_h;
    }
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
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        Options options;
        options.allow_offscreen = true;
        options.now_ms = [this] { return clock_ms; };
        display = WindowDisplay::open("tarnok", options);
        ASSERT_NE(display, nullptr) << SDL_GetError();
        display->resize(960, 720);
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
    EXPECT_EQ(out.at(0, 0), Rgb{});  // bars are black
    EXPECT_EQ(out.at(959, 719), Rgb{});

    // A new palette value shows on the next frame, pixels untouched.
    video.set_palette_register(1, 0x24);  // rgbRGB 100100: bright red
    out = display->read_back(video);
    EXPECT_EQ(shown(out, p, 640, 350, 0, 0), ega_rgb(0x24));
    EXPECT_EQ(ega_rgb(0x24), (Rgb{0xFF, 0, 0}));
}

TEST_F(WindowTest, TwoHundredLinesInWholeStepsAndTheWindowFollowsResizes) {
    ASSERT_TRUE(video.set_mode(6));
    for (int x = 0; x < 640; ++x) video.set_pixel(x, 100, 1);
    RgbImage out = display->read_back(video);
    // Three output lines for each of the 200 lines, the picture 4:3.
    EXPECT_EQ(lit_box(out), (Placement{80, 60 + 300, 800, 3}));
    for (int x = 0; x < 640; ++x) video.set_pixel(x, 0, 1), video.set_pixel(x, 199, 1);
    out = display->read_back(video);
    EXPECT_EQ(lit_box(out), (Placement{80, 60, 800, 600}));

    display->resize(1600, 900);
    display->next_event(video, 0);  // takes in the resize
    out = display->read_back(video);
    ASSERT_EQ(out.width, 1600);
    EXPECT_EQ(lit_box(out), place_picture(1600, 900, 640, 200));
    EXPECT_EQ(lit_box(out).h, 800);
}

TEST_F(WindowTest, TextWithBrightBackgroundsAndTheBlinkingCursor) {
    ASSERT_TRUE(video.set_mode(3));
    video.set_cursor(0, 0);
    video.write_char(' ', 0xE0);  // attribute bit 7: bright yellow background
    video.set_cursor(5, 10);
    video.write_char(' ', 0x1E);  // yellow on blue, where the cursor stands
    const Placement p = place_picture(960, 720, 640, 350);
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
    EXPECT_EQ(display->title(), "tarnok");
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

    EXPECT_EQ(display->title(), "tarnok - saved tarnok-screenshot-2.png");
    clock_ms += title_note_ms;
    display->present(video);
    EXPECT_EQ(display->title(), "tarnok");
}

// The window as a machine's front end: typed keys reach the program as the BIOS gives
// them, and closing the window ends the program with the start-up mode back.
TEST(WindowMachine, KeysAndClosingTheWindowThroughTheMachine) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    Options options;
    options.allow_offscreen = true;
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

}  // namespace
}  // namespace pc::window