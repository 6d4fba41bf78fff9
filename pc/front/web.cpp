// SPDX-License-Identifier: MIT
// The browser front end: the screen on the page's canvas, keys from the page, and
// waits that hand the browser back its thread (Asyncify) instead of spinning.
#include "pc/front/web.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pc/font.h"
#include "pc/front/frame.h"
#include "pc/front/front_ends.h"
#include "pc/render.h"

namespace pc {

namespace {

// The page's side lives in pc/front/web/pc.js as Module.page: it draws the frame on
// the next animation frame, moves and blinks the cursor, and queues the keys.

// The frame to show: width x height RGBA pixels at rgba, copied at once.
EM_JS(void, page_show_screen, (const std::uint8_t* rgba, int width, int height), {
    Module.page.showScreen(rgba, width, height);
});
// The cursor as a rectangle of screen pixels, or none (w = 0).
EM_JS(void, page_show_cursor, (int x, int y, int w, int h, int rgb), {
    Module.page.showCursor(x, y, w, h, rgb);
});
// The screen's text rows (UTF-8, one line each) and where the BIOS cursor stands, sent
// when they change: the page offers them to screen readers, and taps read them.
EM_JS(void, page_show_text, (const char* utf8, int length, int row, int col), {
    Module.page.showText(UTF8ToString(utf8, length), row, col);
});
// The next input, packed as kind * 2^24 + payload, or -1 when none is waiting.
EM_JS(int, page_take_input, (), { return Module.page.takeInput(); });
// Sleeps until input arrives or wait_ms have passed; the browser runs meanwhile.
EM_ASYNC_JS(void, page_wait_input, (int wait_ms), { await Module.page.waitInput(wait_ms); });
// Writes files the program changed through to the browser's storage.
EM_JS(void, page_keep_files, (), { Module.page.keepFiles(); });
// The machine is gone: the program is ending (its last output follows at once).
EM_JS(void, page_closed, (), { Module.page.closed(); });

// The kinds page_take_input packs (pc.js sends the same numbers).
constexpr int input_key = 1;    // payload: code << 8 | scan
constexpr int input_text = 2;   // payload: a Unicode code point, typed as text
constexpr int input_break = 3;  // Ctrl+Break
constexpr int kind_unit = 1 << 24;

class WebDisplay final : public Display {
public:
    // A program's end after a wait the page woke is not seen as an exit by the
    // runtime, so the page learns it here.
    ~WebDisplay() override { page_closed(); }

    void present(const Video& video) override {
        if (frame_.refresh(video)) {
            const RgbImage& screen = frame_.picture();
            rgba_.resize(static_cast<std::size_t>(screen.width) * screen.height * 4);
            for (std::size_t i = 0, n = rgba_.size() / 4; i < n; ++i) {
                rgba_[i * 4] = screen.rgb[i * 3];
                rgba_[i * 4 + 1] = screen.rgb[i * 3 + 1];
                rgba_[i * 4 + 2] = screen.rgb[i * 3 + 2];
                rgba_[i * 4 + 3] = 255;
            }
            page_show_screen(rgba_.data(), screen.width, screen.height);
            show_text(video);
        }
        // The page blinks the cursor itself; it is told where it is and what it looks like.
        const CursorBox box = cursor_box(video).value_or(CursorBox{});
        if (!(box == cursor_)) {
            cursor_ = box;
            page_show_cursor(box.x, box.y, box.w, box.h, (box.colour.r << 16) | (box.colour.g << 8) | box.colour.b);
        }
    }

    std::optional<InputEvent> next_event(const Video& video, int wait_ms) override {
        present(video);
        if (auto ev = take()) return ev;
        if (wait_ms <= 0) return std::nullopt;
        // About to sleep: whatever the program wrote (a save) goes to storage first.
        page_keep_files();
        page_wait_input(wait_ms);
        return take();
    }

private:
    void show_text(const Video& video) {
        std::string text;
        for (int row = 0; row < Video::rows; ++row) {
            for (int col = 0; col < video.cols(); ++col) {
                const std::uint8_t ch = video.cell(row, col).ch;
                append_utf8(text, ch == 0 ? U' ' : cp437_to_unicode(ch));
            }
            text += '\n';
        }
        const std::pair<int, int> at{video.cursor_row(), video.cursor_col()};
        if (text == text_ && at == text_cursor_) return;
        text_ = std::move(text);
        text_cursor_ = at;
        page_show_text(text_.data(), static_cast<int>(text_.size()), at.first, at.second);
    }

    static void append_utf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    static std::optional<InputEvent> take() {
        for (int packed; (packed = page_take_input()) >= 0;) {
            const int kind = packed / kind_unit, payload = packed % kind_unit;
            switch (kind) {
            case input_key:
                return InputEvent{InputEvent::Kind::key,
                                  Key{static_cast<std::uint8_t>(payload >> 8), static_cast<std::uint8_t>(payload)}};
            case input_text: {
                // Control characters come from key presses, never from text.
                const int ch = unicode_to_cp437(static_cast<char32_t>(payload));
                if (ch >= 32 && ch != 127) {
                    return InputEvent{InputEvent::Kind::key, Key::character(static_cast<std::uint8_t>(ch))};
                }
                break;
            }
            case input_break: return InputEvent{InputEvent::Kind::ctrl_break, {}};
            default: break;
            }
        }
        return std::nullopt;
    }

    Frame frame_;
    std::vector<std::uint8_t> rgba_;
    CursorBox cursor_{};
    std::string text_;
    std::pair<int, int> text_cursor_{-1, -1};
};

}  // namespace

std::unique_ptr<Display> make_web_display() { return std::make_unique<WebDisplay>(); }

// In the browser there is one live front end: the page (which has no window icon).
std::unique_ptr<Display> open_display(const MachineOptions& options, Icon) {
    if (options.display == "headless") return nullptr;
    return make_web_display();
}

}  // namespace pc
