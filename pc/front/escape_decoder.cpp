// SPDX-License-Identifier: MIT
// Bytes typed on a terminal turned into PC keys.
#include "pc/front/escape_decoder.h"

#include <vector>

#include "pc/font.h"

namespace pc {
namespace {

constexpr char esc = '\x1b';
// Far longer than any sequence a terminal sends for a key: an unfinished one this
// long is noise and is dropped rather than kept growing.
constexpr std::size_t max_sequence_bytes = 256;

// Scan codes of F1-F12 without and with Shift, Ctrl and Alt, as the BIOS gives them.
std::uint8_t function_scan(int n, int modifier) {
    // xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
    const int bits = modifier > 1 ? modifier - 1 : 0;
    const bool shift = bits & 1, alt = bits & 2, ctrl = bits & 4;
    if (n <= 10) {
        const int base = alt ? 104 : ctrl ? 94 : shift ? 84 : 59;
        return static_cast<std::uint8_t>(base + n - 1);
    }
    const int base = alt ? 139 : ctrl ? 137 : shift ? 135 : 133;
    return static_cast<std::uint8_t>(base + n - 11);
}

// The numbers of a parameter string "1;2", empty ones as 0. False when it holds
// anything but digits and semicolons (private sequences we never asked for).
bool parse_params(std::string_view text, std::vector<int>& out) {
    out.assign(1, 0);
    for (char c : text) {
        if (c == ';') {
            out.push_back(0);
        } else if (c >= '0' && c <= '9') {
            if (out.back() < 10000) out.back() = out.back() * 10 + (c - '0');
        } else {
            return false;
        }
    }
    return true;
}

// Cursor and editing keys that end in a letter: CSI A, SS3 A and friends.
std::optional<Key> letter_key(char final_byte, int modifier) {
    switch (final_byte) {
    case 'A': return Key::extended(scan::up);
    case 'B': return Key::extended(scan::down);
    case 'C': return Key::extended(scan::right);
    case 'D': return Key::extended(scan::left);
    case 'H': return Key::extended(scan::home);
    case 'F': return Key::extended(scan::end);
    case 'P': case 'Q': case 'R': case 'S':
        return Key::extended(function_scan(final_byte - 'P' + 1, modifier));
    default: return std::nullopt;
    }
}

// CSI n ~ keys (xterm, tmux, rxvt, the Linux console).
std::optional<Key> tilde_key(int n, int modifier) {
    switch (n) {
    case 1: case 7: return Key::extended(scan::home);
    case 2: return Key::extended(scan::ins);
    case 3: return Key::extended(scan::del);
    case 4: case 8: return Key::extended(scan::end);
    case 5: return Key::extended(scan::pgup);
    case 6: return Key::extended(scan::pgdn);
    case 11: case 12: case 13: case 14: case 15:
        return Key::extended(function_scan(n - 10, modifier));
    case 17: case 18: case 19: case 20: case 21:
        return Key::extended(function_scan(n - 11, modifier));
    case 23: case 24:
        return Key::extended(function_scan(n - 12, modifier));
    default: break;
    }
    // The Linux console sends Shift+F1 to Shift+F8 as its F13 to F20.
    static constexpr int shifted[] = {25, 26, 28, 29, 31, 32, 33, 34};
    for (int i = 0; i < 8; ++i)
        if (n == shifted[i]) return Key::extended(static_cast<std::uint8_t>(scan::shift_f1 + i));
    return std::nullopt;
}

}  // namespace

void EscapeDecoder::feed(std::string_view bytes) {
    partial_.append(bytes);
    decode();
}

void EscapeDecoder::flush() {
    if (!partial_.empty() && partial_[0] == esc) {
        if (partial_.size() == 1) {
            push_key(Key::character(key::escape));
        } else if (partial_.size() == 2) {
            // Esc and one more key typed quickly, e.g. Esc then [.
            push_key(Key::character(key::escape));
            byte_item(static_cast<std::uint8_t>(partial_[1]));
        }
    }
    partial_.clear();
}

std::optional<InputEvent> EscapeDecoder::take() {
    if (events_.empty()) return std::nullopt;
    InputEvent ev = events_.front();
    events_.pop_front();
    return ev;
}

void EscapeDecoder::decode() {
    while (!partial_.empty()) {
        const auto lead = static_cast<std::uint8_t>(partial_[0]);
        std::size_t len = 1;
        if (lead == 0x1B) {
            len = escape_length();
            if (len == 0) return;
            escape_item(std::string_view(partial_).substr(0, len));
        } else if (lead >= 0x80) {
            const Utf8Char c = first_utf8_char(partial_);
            if (c.kind == Utf8Char::Kind::unfinished) return;  // more to come
            len = c.length;  // a broken character is dropped a byte at a time
            if (c.kind == Utf8Char::Kind::whole) utf8_item(c.code_point);
        } else {
            byte_item(lead);
        }
        partial_.erase(0, len);
    }
}

std::size_t EscapeDecoder::escape_length() const {
    const std::string_view s = partial_;
    if (s.size() < 2) return 0;
    if (s[1] != '[' && s[1] != 'O') return 1;  // a lone Esc, then another key
    std::size_t i = 2;
    if (s[1] == '[' && s.size() > 2 && s[2] == '[')  // Linux console F1-F5: CSI [ A
        return s.size() > 3 ? 4 : 0;
    for (; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x40 && c <= 0x7E) return i + 1;          // final byte
        if (c == '$' && i > 2) return i + 1;                 // rxvt's Shift+Insert and kin
        if (c < 0x20 || c > 0x3F) return i;               // not part of a sequence
    }
    return s.size() > max_sequence_bytes ? s.size() : 0;
}

void EscapeDecoder::escape_item(std::string_view seq) {
    if (seq.size() == 1) {
        push_key(Key::character(key::escape));
        return;
    }
    const char final_byte = seq.back();
    if (final_byte < 0x40 || final_byte > 0x7E) return;  // cut off or unknown: dropped
    if (seq.size() == 4 && seq[2] == '[') {              // Linux console F1-F5
        if (final_byte >= 'A' && final_byte <= 'E')
            push_key(Key::extended(function_scan(final_byte - 'A' + 1, 1)));
        return;
    }
    std::vector<int> params;
    if (!parse_params(seq.substr(2, seq.size() - 3), params)) return;
    // xterm puts the modifier second (CSI 1;2P); old xterms put it alone (SS3 2P).
    int modifier = 1;
    if (params.size() > 1) modifier = params[1];
    else if (seq[1] == 'O' && params[0] > 0) modifier = params[0];

    std::optional<Key> key;
    if (seq[1] == 'O') {
        if (final_byte == 'M') key = Key::character(key::enter);  // keypad Enter
        else if (final_byte >= 'j' && final_byte <= 'y')   // keypad * + , - . / 0-9
            key = Key::character(static_cast<std::uint8_t>(final_byte - 64));
        else key = letter_key(final_byte, modifier);
    } else if (final_byte == '~') {
        key = tilde_key(params[0], modifier);
    } else if (final_byte == 'Z') {
        key = Key::extended(15);  // Shift+Tab
    } else {
        key = letter_key(final_byte, modifier);
    }
    if (key) push_key(*key);
}

void EscapeDecoder::utf8_item(char32_t cp) {
    const int ch = unicode_to_cp437(cp);
    if (ch > 0) push_key(Key::character(static_cast<std::uint8_t>(ch)));
}

void EscapeDecoder::byte_item(std::uint8_t b) {
    switch (b) {
    case 3: events_.push_back(InputEvent{InputEvent::Kind::ctrl_break, {}}); return;
    case 0: push_key(Key::extended(3)); return;   // Ctrl+@ / Ctrl+Space
    case 10: push_key(Key::character(key::enter)); return;  // a terminal that sends LF for Enter
    case 127: push_key(Key::character(key::backspace)); return;
    default: push_key(Key::character(b)); return;
    }
}

}  // namespace pc
