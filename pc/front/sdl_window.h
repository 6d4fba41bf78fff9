// SPDX-License-Identifier: MIT
// The SDL window front end's one class, whose events (window.cpp) and frames
// (window_frame.cpp) live in files of their own. Only those two files include it.
#pragma once

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "pc/front/frame.h"
#include "pc/front/window.h"

namespace pc::window {

inline std::uint64_t sdl_now_ms() { return SDL_GetTicks64(); }

// A colour as a pixel of SDL_PIXELFORMAT_RGB888 (0x00RRGGBB).
inline Uint32 xrgb(Rgb c) { return (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b; }

// The hardware cursor as one frame shows it: nothing in the off phase of its blink.
using Cursor = std::optional<CursorBox>;

// The largest window, in window coordinates: its frame (SDL's surface of the window's
// size, for the software renderer) costs what the largest picture's does. Full screen
// is the monitor's size, whatever it is.
inline constexpr int largest_window_w = largest_picture_w, largest_window_h = largest_picture_h;

class SdlWindow final : public WindowDisplay {
public:
    SdlWindow(std::string title, Options options) : title_(std::move(title)), options_(std::move(options)) {
        if (!options_.now_ms) options_.now_ms = real_clock_ms;
    }
    ~SdlWindow() override;

    bool open();

    void present(const Video& video) override;
    std::optional<InputEvent> next_event(const Video& video, int wait_ms) override;
    RgbImage read_back(const Video& video) override;
    int frames_shown() const override { return frames_shown_; }
    bool offscreen() const override { return offscreen_; }

private:
    static constexpr std::size_t max_pending = 64;  // the keys a busy program may lag behind

    std::uint64_t now() const { return options_.now_ms(); }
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

    void keep_within_largest_size(int w, int h);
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
    bool offscreen_ = false;
};

}  // namespace pc::window
