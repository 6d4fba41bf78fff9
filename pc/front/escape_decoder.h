// SPDX-License-Identifier: MIT
// Bytes typed on a terminal turned into PC keys: escape sequences of xterm, tmux,
// rxvt and the Linux console, UTF-8 characters, Ctrl+C as Ctrl-Break.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "pc/keyboard.h"

namespace pc {

class EscapeDecoder {
public:
    // How long a lone Esc waits for the rest of a sequence before it counts as the
    // Esc key. Terminals send a whole sequence in one write, so a short delay does.
    static constexpr int esc_delay_ms = 30;

    // Takes bytes as read from the terminal; complete keys queue up for take().
    void feed(std::string_view bytes);
    // True while the bytes fed so far end inside a sequence (or a character) that
    // more bytes may complete.
    bool pending() const { return !partial_.empty(); }
    // No more bytes came within the delay: what is pending is taken as typed (a lone
    // Esc is the Esc key; an unfinished sequence or character is dropped).
    void flush();
    std::optional<InputEvent> take();

private:
    void decode();                        // consumes complete items from partial_
    // Length of the complete item at the start of partial_, 0 when it needs more bytes.
    std::size_t escape_length() const;
    void escape_item(std::string_view seq);
    void utf8_item(char32_t cp);
    void byte_item(std::uint8_t b);
    void push_key(Key k) { events_.push_back(InputEvent{InputEvent::Kind::key, k}); }

    std::string partial_;
    std::deque<InputEvent> events_;
};

}  // namespace pc
