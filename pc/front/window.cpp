// The window front end: the emulated screen in an SDL2 window, keys from SDL events.
#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>

#include "pc/font.h"
#include "pc/front/frame.h"
#include "pc/front/window_internal.h"
#include "pc/front/window_keys.h"

namespace pc {
namespace window {

namespace {

std::uint64_t sdl_now_ms() { return SDL_GetTicks64(); }

// A colour as a pixel of SDL_PIXELFORMAT_RGB888 (0x00RRGGBB).
Uint32 xrgb(Rgb c) { return (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b; }

// A graphics card's device node: without one, OpenGL can only be drawn by the processor.
bool has_graphics_device() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", error);
}

// True for an OpenGL renderer whose driver draws on the processor.
bool renders_on_cpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    // The renderer's context is current; glGetString(GL_RENDERER) names the driver.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int gl_renderer = 0x1F01;
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string == nullptr) return false;
    const auto* name = reinterpret_cast<const char*>(get_string(gl_renderer));
    if (name == nullptr) return false;
    return std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
           std::strstr(name, "Software Rasterizer") != nullptr;
}

// A name for files that is safe whatever the title holds.
std::string file_stem(const std::string& title) {
    std::string stem;
    for (char c : title) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (safe) stem += c;
    }
    return stem.empty() ? "screen" : stem;
}

// The hardware cursor as one frame shows it: nothing in the off phase of its blink.
using Cursor = std::optional<CursorBox>;

class SdlWindow final : public WindowDisplay {
public:
    SdlWindow(std::string title, Options options) : title_(std::move(title)), options_(std::move(options)) {}
    ~SdlWindow() override;

    bool open();

    void present(const Video& video) override;
    std::optional<InputEvent> next_event(const Video& video, int wait_ms) override;
    RgbImage read_back(const Video& video) override;
    void resize(int w, int h) override;
    std::string title() const override { return SDL_GetWindowTitle(window_); }
    int frames_shown() const override { return frames_shown_; }

private:
    static constexpr std::size_t max_pending = 64;  // the keys a busy program may lag behind

    std::uint64_t now() const { return options_.now_ms ? options_.now_ms() : sdl_now_ms(); }
    void pump(const Video& video);
    void handle(const SDL_Event& event, const Video& video);
    void key_down(const SDL_Keysym& keysym, bool repeat, const Video& video);
    void text_input(const char* text);
    void push(const InputEvent& event);

    const RgbImage& screen() const { return frame_.picture(); }
    void refresh_screen(const Video& video);
    Cursor wanted_cursor(const Video& video, std::uint64_t now_ms);
    void update(const Video& video);
    bool draw_frame(const Cursor& cursor);
    std::vector<Region> compose(const Cursor& cursor);
    bool make_texture(SDL_Texture*& texture, int& have_w, int& have_h, int w, int h, int access);
    bool fill_source_texture(const std::vector<Region>& changes);
    bool fill_scaled_texture(const std::vector<Region>& changes, const Placement& p);
    void upload_scaled(Region out_region);
    bool copy_through_gpu(const Placement& p);
    int ms_to_next_wake(const Video& video, std::uint64_t now_ms) const;

    void toggle_fullscreen();
    void screenshot(const Video& video);
    void note_in_title(const std::string& note);

    std::string title_;
    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;     // the picture: as placed (scaled here) or at its own size
    int texture_w_ = 0, texture_h_ = 0;
    SDL_Texture* prescaled_ = nullptr;   // graphics card, sharp: the whole-step prescale
    int prescaled_w_ = 0, prescaled_h_ = 0;
    bool scale_on_cpu_ = false;          // the texture holds the picture at its size in the window
    std::vector<Tap> x_taps_, y_taps_;   // output pixel to source pixels, for taps_for_
    Placement taps_for_{};
    int taps_src_w_ = 0, taps_src_h_ = 0;
    std::vector<Uint32> scaled_;         // one scaled region on its way to the texture
    // SDL's software renderer draws into the window's own surface, which keeps its
    // pixels from frame to frame: a frame then copies only what was scaled again,
    // unless the window asked to be drawn whole.
    std::vector<SDL_Rect> scaled_rects_;
    bool whole_frame_ = true;
    Placement frame_placement_{};

    Frame frame_;                        // the picture as render_screen draws it
    std::vector<Uint32> pixels_;         // the same in the texture's format
    bool screen_new_ = true;             // pixels_ changed since the last compose
    std::vector<Uint32> shown_;          // pixels_ with the cursor: what the texture holds
    std::vector<Uint32> composing_;
    bool texture_stale_ = true;          // the texture does not hold shown_ at all
    bool frame_dirty_ = true;            // the window does not show the latest frame
    Cursor drawn_cursor_{};              // the cursor as shown_ holds it
    int cursor_row_ = -1, cursor_col_ = -1;
    std::uint64_t blink_origin_ms_ = 0;

    std::uint64_t last_present_ms_ = 0;
    bool presented_once_ = false;
    int frame_interval_ms_ = 17;
    int frames_shown_ = 0;
    std::uint64_t last_pump_ms_ = 0;

    std::deque<InputEvent> pending_;
    bool text_allowed_ = true;     // the last key press may bring text input
    std::uint64_t note_until_ms_ = 0;
    bool note_shown_ = false;
    int next_screenshot_ = 1;
    bool report_first_frame_ = false;
};

SdlWindow::~SdlWindow() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SdlWindow::open() {
    // Textures start nearest-neighbour (each texture's own scale mode is set where it
    // is drawn); an idle game may let the screen saver start, as any program waiting
    // for input should.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Only the video subsystem (and its events): the joystick subsystem would have
    // the event loop poll instead of sleep.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const bool offscreen = std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
    if (offscreen && !options_.allow_offscreen) return false;

    // A first size from the desktop (in window coordinates, which on a high-DPI
    // desktop are larger than a pixel; the picture is made for the drawable's pixels).
    SDL_Rect usable{};
    const WindowSize size = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? first_window_size(usable.w, usable.h)
                                                                        : first_window_size(0, 0);
    const int w = size.w, h = size.h;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (window_ == nullptr) return false;
    // No vsync: a frame is shown as soon as it is due, so a key press is on the
    // screen within a frame; the frame interval below keeps it to one per refresh.
    //
    // OpenGL drawn by the processor (llvmpipe: a virtual or remote display, no
    // graphics card) costs several times what SDL's own software renderer does for
    // a frame, and takes longer to start. Without a graphics device SDL's software
    // renderer is used at once; otherwise OpenGL is tried and given up if it turns
    // out to be drawn by the processor anyway. SDL_RENDER_DRIVER overrides both.
    const bool choose = SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr;
    if (!choose || has_graphics_device()) {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_ != nullptr && choose && renders_on_cpu(renderer_)) {
            // Start again with a window that never had OpenGL.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            SDL_DestroyWindow(window_);
            window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
            if (window_ == nullptr) return false;
        }
    }
    if (renderer_ == nullptr && choose) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) return false;
    SDL_SetWindowMinimumSize(window_, 320, 240);
    if (options_.icon_rgba != nullptr && options_.icon_size > 0) {
        // SDL copies the pixels for the window manager; the surface only borrows them.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(options_.icon_rgba), options_.icon_size, options_.icon_size, 32,
            options_.icon_size * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon != nullptr) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    }
    SDL_RendererInfo info{};
    scale_on_cpu_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::strcmp(info.name, "software") == 0 &&
                    !options_.scale_on_gpu;

    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
        frame_interval_ms_ = (1000 + mode.refresh_rate - 1) / mode.refresh_rate;
    }
    SDL_StartTextInput();
    report_first_frame_ = std::getenv("PC_WINDOW_STATS") != nullptr;

    // Black until the program shows its first screen.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    blink_origin_ms_ = now();
    return true;
}

void SdlWindow::push(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::quit) {
        for (const InputEvent& e : pending_) {
            if (e.kind == InputEvent::Kind::quit) return;
        }
        pending_.push_back(event);
        return;
    }
    // Like the BIOS buffer, a full queue drops further keys.
    if (pending_.size() < max_pending) pending_.push_back(event);
}

void SdlWindow::pump(const Video& video) {
    last_pump_ms_ = sdl_now_ms();
    // Not SDL_PollEvent: after SDL_WaitEventTimeout it can end its round at a marker
    // left in the queue and report nothing while a key waits behind it.
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event, video);
}

void SdlWindow::handle(const SDL_Event& event, const Video& video) {
    switch (event.type) {
    case SDL_QUIT: push(InputEvent{InputEvent::Kind::quit, {}}); break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: push(InputEvent{InputEvent::Kind::quit, {}}); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            frame_dirty_ = true;
            whole_frame_ = true;
            break;
        default: break;
        }
        break;
    case SDL_RENDER_DEVICE_RESET:
        // The textures went with the device; only the handle is left to free.
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
        texture_ = prescaled_ = nullptr;
        texture_w_ = texture_h_ = prescaled_w_ = prescaled_h_ = 0;
        [[fallthrough]];
    case SDL_RENDER_TARGETS_RESET:
        texture_stale_ = true;
        frame_dirty_ = true;
        break;
    case SDL_KEYDOWN: key_down(event.key.keysym, event.key.repeat != 0, video); break;
    case SDL_TEXTINPUT: text_input(event.text.text); break;
    default: break;
    }
}

void SdlWindow::key_down(const SDL_Keysym& keysym, bool repeat, const Video& video) {
    const SDL_Scancode sc = keysym.scancode;
    const Uint16 mods = keysym.mod;
    // The front end's own keys: they never reach the program.
    const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
    if ((enter && (mods & KMOD_ALT) != 0) || sc == SDL_SCANCODE_F11) {
        if (!repeat) toggle_fullscreen();
        text_allowed_ = false;
        return;
    }
    if (sc == SDL_SCANCODE_F5 && (mods & KMOD_CTRL) != 0) {
        if (!repeat) screenshot(video);
        text_allowed_ = false;
        return;
    }
    const KeyPress press = translate_key(sc, mods);
    text_allowed_ = press.kind == KeyPress::Kind::text;
    if (press.kind == KeyPress::Kind::key) push(InputEvent{InputEvent::Kind::key, press.key});
    if (press.kind == KeyPress::Kind::ctrl_break) push(InputEvent{InputEvent::Kind::ctrl_break, {}});
}

void SdlWindow::text_input(const char* text) {
    if (!text_allowed_) return;
    for (char32_t cp : decode_utf8(text)) {
        const int ch = unicode_to_cp437(cp);
        // Control characters come from key presses, never from text.
        if (ch >= 32 && ch != 127) {
            push(InputEvent{InputEvent::Kind::key, Key::character(static_cast<std::uint8_t>(ch))});
        }
    }
}

void SdlWindow::refresh_screen(const Video& video) {
    if (!frame_.refresh(video)) return;
    const RgbImage& screen = frame_.picture();
    pixels_.resize(static_cast<std::size_t>(screen.width) * screen.height);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const std::uint8_t* p = &screen.rgb[i * 3];
        pixels_[i] = xrgb(Rgb{p[0], p[1], p[2]});
    }
    screen_new_ = true;
}

Cursor SdlWindow::wanted_cursor(const Video& video, std::uint64_t now_ms) {
    if (video.is_graphics()) return std::nullopt;
    const int row = video.cursor_row(), col = video.cursor_col();
    if (row != cursor_row_ || col != cursor_col_) {
        // A cursor that has just moved is shown at once, as it would be when typing.
        cursor_row_ = row;
        cursor_col_ = col;
        blink_origin_ms_ = now_ms;
    }
    const Cursor box = cursor_box(video);
    if (!box) return std::nullopt;
    const bool on = ((now_ms - blink_origin_ms_) / blink_phase_ms) % 2 == 0;
    return on ? box : std::nullopt;
}

std::vector<Region> SdlWindow::compose(const Cursor& cursor) {
    if (!screen_new_ && cursor == drawn_cursor_ && !texture_stale_) return {};
    composing_ = pixels_;
    const int width = frame_.picture().width;
    if (cursor) {
        for (int y = cursor->y; y < cursor->y + cursor->h; ++y) {
            const auto at = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(cursor->x);
            if (at + cursor->w <= composing_.size()) std::fill_n(&composing_[at], cursor->w, xrgb(cursor->colour));
        }
    }
    screen_new_ = false;
    drawn_cursor_ = cursor;
    std::vector<Region> changes;
    if (shown_.size() != composing_.size()) texture_stale_ = true;
    else if (!texture_stale_) changes = changed_regions(shown_, composing_, width);
    shown_.swap(composing_);
    return changes;
}

bool SdlWindow::make_texture(SDL_Texture*& texture, int& have_w, int& have_h, int w, int h, int access) {
    if (texture != nullptr && have_w == w && have_h == h) return true;
    if (texture != nullptr) SDL_DestroyTexture(texture);
    // The window's own pixel format: SDL's software renderer then copies without
    // converting each pixel, and OpenGL takes it as it is.
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, access, w, h);
    have_w = texture != nullptr ? w : 0;
    have_h = texture != nullptr ? h : 0;
    return texture != nullptr;
}

bool SdlWindow::fill_source_texture(const std::vector<Region>& changes) {
    if (texture_w_ != screen().width || texture_h_ != screen().height) texture_stale_ = true;
    if (!make_texture(texture_, texture_w_, texture_h_, screen().width, screen().height, SDL_TEXTUREACCESS_STREAMING))
        return false;
    if (texture_stale_) {
        SDL_UpdateTexture(texture_, nullptr, shown_.data(), screen().width * 4);
        texture_stale_ = false;
        return true;
    }
    // Only what changed goes to the texture: a held key moving a pointer sends a
    // few cells, not the screen.
    for (const Region& r : changes) {
        const SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_UpdateTexture(texture_, &rect, &shown_[static_cast<std::size_t>(r.y0) * screen().width + r.x0],
                          screen().width * 4);
    }
    return true;
}

void SdlWindow::upload_scaled(Region out_region) {
    if (out_region.empty()) return;
    const int w = out_region.x1 - out_region.x0, h = out_region.y1 - out_region.y0;
    scaled_.resize(static_cast<std::size_t>(w) * h);
    scale_region(shown_.data(), screen().width, x_taps_, y_taps_, out_region, scaled_.data());
    const SDL_Rect rect{out_region.x0, out_region.y0, w, h};
    SDL_UpdateTexture(texture_, &rect, scaled_.data(), w * 4);
    scaled_rects_.push_back(rect);
}

bool SdlWindow::fill_scaled_texture(const std::vector<Region>& changes, const Placement& p) {
    if (texture_w_ != p.w || texture_h_ != p.h) texture_stale_ = true;
    if (!make_texture(texture_, texture_w_, texture_h_, p.w, p.h, SDL_TEXTUREACCESS_STREAMING)) return false;
    if (!(taps_for_ == p) || taps_src_w_ != screen().width || taps_src_h_ != screen().height) {
        x_taps_ = axis_taps(p.w, screen().width, options_.scale);
        y_taps_ = axis_taps(p.h, screen().height, options_.scale);
        taps_for_ = p;
        taps_src_w_ = screen().width;
        taps_src_h_ = screen().height;
        texture_stale_ = true;
    }
    if (texture_stale_) {
        upload_scaled(Region{0, 0, p.w, p.h});
        texture_stale_ = false;
        whole_frame_ = true;
        return true;
    }
    // SDL's software renderer would scale the whole picture for every frame, the
    // cursor's blink included; scaled here, a change redoes the window pixels that
    // read it and the frame is a plain copy.
    for (const Region& r : changes) {
        const auto [x0, x1] = output_range(x_taps_, r.x0, r.x1);
        const auto [y0, y1] = output_range(y_taps_, r.y0, r.y1);
        upload_scaled(Region{x0, y0, x1, y1});
    }
    return true;
}

bool SdlWindow::copy_through_gpu(const Placement& p) {
    const SDL_Rect dst{p.x, p.y, p.w, p.h};
    if (options_.scale == Scale::nearest) {
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        return SDL_RenderCopy(renderer_, texture_, nullptr, &dst) == 0;
    }
    const int kx = prescale_step(p.w, screen().width), ky = prescale_step(p.h, screen().height);
    SDL_Texture* picture = texture_;
    if ((kx > 1 || ky > 1) && SDL_RenderTargetSupported(renderer_) &&
        make_texture(prescaled_, prescaled_w_, prescaled_h_, kx * screen().width, ky * screen().height,
                     SDL_TEXTUREACCESS_TARGET)) {
        // Whole steps with nearest-neighbour into the render target, every frame (a
        // target's contents may be lost with the device).
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        if (SDL_SetRenderTarget(renderer_, prescaled_) == 0) {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            picture = prescaled_;
        }
    }
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
    return SDL_RenderCopy(renderer_, picture, nullptr, &dst) == 0;
}

bool SdlWindow::draw_frame(const Cursor& cursor) {
    if (!frame_.drawn()) return false;
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const Placement p = place_picture(out_w, out_h, screen().width, screen().height, options_.scale);
    if (p.w <= 0 || p.h <= 0) return false;
    const std::vector<Region> changes = compose(cursor);
    scaled_rects_.clear();
    if (!(p == frame_placement_)) whole_frame_ = true;
    frame_placement_ = p;
    if (!(scale_on_cpu_ ? fill_scaled_texture(changes, p) : fill_source_texture(changes))) return false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (!scale_on_cpu_) {
        // The whole frame every time: after a present the back buffer's contents are
        // not defined.
        SDL_RenderClear(renderer_);
        return copy_through_gpu(p);
    }
    if (!whole_frame_) {
        for (const SDL_Rect& r : scaled_rects_) {
            const SDL_Rect dst{p.x + r.x, p.y + r.y, r.w, r.h};
            if (SDL_RenderCopy(renderer_, texture_, &r, &dst) != 0) return false;
        }
        return true;
    }
    whole_frame_ = false;
    // Only the bars: the picture covers the rest.
    const SDL_Rect bars[] = {{0, 0, out_w, p.y},
                             {0, p.y + p.h, out_w, out_h - p.y - p.h},
                             {0, p.y, p.x, p.h},
                             {p.x + p.w, p.y, out_w - p.x - p.w, p.h}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    }
    const SDL_Rect dst{p.x, p.y, p.w, p.h};
    return SDL_RenderCopy(renderer_, texture_, nullptr, &dst) == 0;
}

void SdlWindow::update(const Video& video) {
    const std::uint64_t now_ms = now();
    if (note_shown_ && now_ms >= note_until_ms_) {
        SDL_SetWindowTitle(window_, title_.c_str());
        note_shown_ = false;
    }
    if (frame_.stale(video)) frame_dirty_ = true;
    const Cursor cursor = wanted_cursor(video, now_ms);
    if (!(cursor == drawn_cursor_)) frame_dirty_ = true;
    if (!frame_dirty_) return;
    // A program drawing in small steps gets one frame per refresh; the picture is
    // only rendered for the frames that are shown.
    if (presented_once_ && now_ms < last_present_ms_ + frame_interval_ms_) return;
    refresh_screen(video);
    if (!draw_frame(cursor)) return;
    SDL_RenderPresent(renderer_);
    last_present_ms_ = now_ms;
    presented_once_ = true;
    frame_dirty_ = false;
    if (frames_shown_++ == 0 && report_first_frame_) {
        const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
        std::fprintf(stderr, "window: first frame at %lld ms\n",
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count()));
    }
}

int SdlWindow::ms_to_next_wake(const Video& video, std::uint64_t now_ms) const {
    long long wake = -1;
    auto sooner = [&wake](long long ms) {
        ms = std::max(1LL, ms);
        if (wake < 0 || ms < wake) wake = ms;
    };
    if (frame_dirty_) sooner(static_cast<long long>(last_present_ms_ + frame_interval_ms_) - static_cast<long long>(now_ms));
    if (cursor_shape_shows(video)) {
        const auto phase = static_cast<long long>((now_ms - blink_origin_ms_) % blink_phase_ms);
        sooner(blink_phase_ms - phase);
    }
    if (note_shown_) sooner(static_cast<long long>(note_until_ms_) - static_cast<long long>(now_ms));
    return static_cast<int>(std::min(wake, 1LL << 30));
}

void SdlWindow::present(const Video& video) {
    // Programs call this often while they draw; looking at the event queue a few
    // times a second is enough to keep the window answering between key tests.
    if (sdl_now_ms() - last_pump_ms_ >= 50) pump(video);
    update(video);
}

std::optional<InputEvent> SdlWindow::next_event(const Video& video, int wait_ms) {
    const std::uint64_t start_ms = sdl_now_ms();
    if (wait_ms == 0) pump(video);
    for (;;) {
        update(video);
        if (!pending_.empty()) {
            const InputEvent event = pending_.front();
            pending_.pop_front();
            return event;
        }
        int timeout = -1;
        if (wait_ms >= 0) {
            const auto waited = static_cast<long long>(sdl_now_ms() - start_ms);
            if (waited >= wait_ms) return std::nullopt;
            timeout = static_cast<int>(wait_ms - waited);
        }
        const int wake = ms_to_next_wake(video, now());
        if (wake >= 0 && (timeout < 0 || wake < timeout)) timeout = wake;
        SDL_Event event;
        // Looks at the queue, then sleeps in the video driver until an event
        // arrives or the time is up.
        last_pump_ms_ = sdl_now_ms();
        if (SDL_WaitEventTimeout(&event, timeout) != 0) handle(event, video);
    }
}

RgbImage SdlWindow::read_back(const Video& video) {
    refresh_screen(video);
    RgbImage image;
    if (!draw_frame(wanted_cursor(video, now()))) return image;
    frame_dirty_ = true;  // drawn, not shown
    SDL_GetRendererOutputSize(renderer_, &image.width, &image.height);
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, image.rgb.data(), image.width * 3) != 0) {
        return RgbImage{};
    }
    return image;
}

void SdlWindow::resize(int w, int h) {
    SDL_SetWindowSize(window_, w, h);
    frame_dirty_ = true;
}

void SdlWindow::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    frame_dirty_ = true;
}

void SdlWindow::note_in_title(const std::string& note) {
    SDL_SetWindowTitle(window_, (title_ + " - " + note).c_str());
    note_until_ms_ = now() + title_note_ms;
    note_shown_ = true;
}

void SdlWindow::screenshot(const Video& video) {
    const std::string stem = file_stem(title_) + "-screenshot-";
    // Claim the first free number with O_EXCL so that no file is ever overwritten.
    std::string name;
    int fd = -1;
    for (int tries = 0; tries < 100000; ++tries, ++next_screenshot_) {
        name = stem + std::to_string(next_screenshot_) + ".png";
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0 || errno != EEXIST) break;
    }
    if (fd < 0) {
        note_in_title(std::string("no screenshot: ") + std::strerror(errno));
        return;
    }
    ::close(fd);
    ++next_screenshot_;
    if (!write_png(name, render_screen(video))) {
        const int err = errno;
        ::unlink(name.c_str());
        note_in_title("no screenshot: " + std::string(std::strerror(err)));
        return;
    }
    note_in_title("saved " + name);
}

}  // namespace

std::unique_ptr<WindowDisplay> WindowDisplay::open(const std::string& title, Options options) {
    if (!options.allow_offscreen) {
        // Without a display to talk to, SDL would try the console's own graphics
        // (KMS/DRM); a terminal user is better served by the terminal front end.
        const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if (driver == nullptr && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
            return nullptr;
        }
    }
    auto display = std::make_unique<SdlWindow>(title, std::move(options));
    if (!display->open()) return nullptr;
    return display;
}

}  // namespace window

}  // namespace pc
