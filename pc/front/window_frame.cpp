// SPDX-License-Identifier: MIT
// The window's frames: the picture and the cursor composed, scaled and sent to the
// renderer, at most one frame a refresh and only for what changed.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "pc/front/sdl_window.h"
#include "pc/write_whole.h"

namespace pc::window {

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
    // In bands of a few rows: the buffer on the way stays small whatever the picture's size.
    constexpr int band_pixels = 1 << 16;
    const int band_rows = std::max(1, band_pixels / w);
    scaled_.resize(static_cast<std::size_t>(w) * std::min(h, band_rows));
    for (int y0 = out_region.y0; y0 < out_region.y1; y0 += band_rows) {
        const Region band{out_region.x0, y0, out_region.x1, std::min(y0 + band_rows, out_region.y1)};
        scale_region(shown_.data(), screen().width, x_taps_, y_taps_, band, scaled_.data());
        const SDL_Rect rect{band.x0, band.y0, w, band.y1 - band.y0};
        SDL_UpdateTexture(texture_, &rect, scaled_.data(), w * 4);
    }
    scaled_rects_.push_back(SDL_Rect{out_region.x0, out_region.y0, w, h});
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
        // A timing line for the window benchmark, not a message of the game: when it
        // cannot be written (a closed pipe, a full disk) the game goes on as before.
        const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
        write_whole(STDERR_FILENO, "window: first frame at " + std::to_string(ms) + " ms\n");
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

}  // namespace pc::window
