// SPDX-License-Identifier: MIT
// The window front end: the emulated screen in an SDL2 window, keys from SDL events;
// its frames are drawn in window_frame.cpp.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "pc/file_size_signal.h"
#include "pc/font.h"
#include "pc/side_file.h"
#include "pc/front/sdl_window.h"
#include "pc/front/window_keys.h"

namespace pc::window {

namespace {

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


}  // namespace

std::uint64_t real_clock_ms() { return sdl_now_ms(); }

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
    offscreen_ = std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;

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
    SDL_SetWindowMaximumSize(window_, largest_window_w, largest_window_h);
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
            keep_within_largest_size(event.window.data1, event.window.data2);
            [[fallthrough]];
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


void SdlWindow::keep_within_largest_size(int w, int h) {
    // A window manager keeps to the largest size the window asks for; without one
    // (or with a resize that goes around it) the window is set back to it before
    // anything is drawn at the larger size.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return;
    if (w > largest_window_w || h > largest_window_h)
        SDL_SetWindowSize(window_, std::min(w, largest_window_w), std::min(h, largest_window_h));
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
    // A fresh file of the first free number, written through the descriptor that made
    // it: O_EXCL never takes a name that is there (a link included), so no file is
    // ever overwritten, and the name is never opened again, so nothing put in its
    // place meanwhile is written either.
    std::string name;
    int fd = -1;
    for (int tries = 0; tries < 100000; ++tries, ++next_screenshot_) {
        name = stem + std::to_string(next_screenshot_) + ".png";
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) break;
    }
    if (fd < 0) {
        note_in_title(std::string("no screenshot: ") + std::strerror(errno));
        return;
    }
    ++next_screenshot_;
    struct stat made {};
    const bool known = ::fstat(fd, &made) == 0;
    const IgnoreFileSizeSignal no_signal;
    const int err = write_and_close(fd, [&](std::FILE* file) { return write_png(file, render_screen(video)); });
    if (err != 0) {
        // Removed only while the name is still the file made here.
        if (known) remove_own(name, made.st_dev, made.st_ino);
        note_in_title("no screenshot: " + std::string(std::strerror(err)));
        return;
    }
    note_in_title("saved " + name);
}

std::unique_ptr<WindowDisplay> WindowDisplay::open(const std::string& title, Options options) {
    // Without a display to talk to, SDL would try the console's own graphics
    // (KMS/DRM); a terminal user is better served by the terminal front end.
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver == nullptr && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        return nullptr;
    }
    auto display = std::make_unique<SdlWindow>(title, std::move(options));
    if (!display->open()) return nullptr;
    return display;
}

}  // namespace pc::window
