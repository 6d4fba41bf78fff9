// SPDX-License-Identifier: MIT
// Keys as the PC BIOS gives them: one-code keys (a character) and two-code keys
// (0, then a scan code), and the queue they wait in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

struct Key {
    std::uint8_t code = 0;  // character code; 0 for a two-code key
    std::uint8_t scan = 0;  // scan code (the second code of a two-code key)
    bool two_code() const { return code == 0; }
    bool operator==(const Key&) const = default;

    static Key character(std::uint8_t c) { return Key{c, 0}; }
    static Key extended(std::uint8_t s) { return Key{0, s}; }
};

// Character codes of the one-code keys the games read by code.
namespace key {
inline constexpr std::uint8_t backspace = 8, tab = 9, enter = 13, escape = 27, space = 32;
}

// Scan codes of the two-code keys the games use.
namespace scan {
inline constexpr std::uint8_t home = 71, up = 72, pgup = 73, left = 75, right = 77,
                              end = 79, down = 80, pgdn = 81, ins = 82, del = 83,
                              f1 = 59, f10 = 68, shift_f1 = 84, shift_f10 = 93;
}

// A two-code key by the name on its keycap.
struct NamedScan {
    std::string_view name;
    std::uint8_t scan;
};

// The two-code keys of the enhanced keyboard whose scan code is also a letter's character
// code (65-90, 97-122): where a program matches the second code of a two-code key as a
// letter, as tarnok's menus do, these keys pick what that letter picks. No key gives 69,
// 70, 76 or 114.
inline constexpr auto letter_scans = std::to_array<NamedScan>({
    {"F7", 65},        {"F8", 66},         {"F9", 67},          {"F10", 68},        {"Home", 71},
    {"Up", 72},        {"PgUp", 73},       {"Alt+Keypad-", 74}, {"Left", 75},       {"Right", 77},
    {"Alt+Keypad+", 78}, {"End", 79},      {"Down", 80},        {"PgDn", 81},       {"Ins", 82},
    {"Del", 83},       {"Shift+F1", 84},   {"Shift+F2", 85},    {"Shift+F3", 86},   {"Shift+F4", 87},
    {"Shift+F5", 88},  {"Shift+F6", 89},   {"Shift+F7", 90},    {"Ctrl+F4", 97},    {"Ctrl+F5", 98},
    {"Ctrl+F6", 99},   {"Ctrl+F7", 100},   {"Ctrl+F8", 101},    {"Ctrl+F9", 102},   {"Ctrl+F10", 103},
    {"Alt+F1", 104},   {"Alt+F2", 105},    {"Alt+F3", 106},     {"Alt+F4", 107},    {"Alt+F5", 108},
    {"Alt+F6", 109},   {"Alt+F7", 110},    {"Alt+F8", 111},     {"Alt+F9", 112},    {"Alt+F10", 113},
    {"Ctrl+Left", 115}, {"Ctrl+Right", 116}, {"Ctrl+End", 117}, {"Ctrl+PgDn", 118}, {"Ctrl+Home", 119},
    {"Alt+1", 120},    {"Alt+2", 121},     {"Alt+3", 122},
});

// What arrives from a front end or a key script.
struct InputEvent {
    enum class Kind { key, ctrl_break, quit } kind = Kind::key;
    Key key{};
};

// The BIOS keyboard buffer: a ring of 16 words that holds at most 15 keys; a
// key that arrives while it is full is dropped (the PC beeped), so held or
// hammered keys never pile up behind a busy program.
class KeyQueue {
public:
    static constexpr std::size_t capacity = 15;
    // False when the buffer is full and the key was dropped.
    bool push(Key k);
    bool empty() const { return head_ == tail_; }
    bool full() const { return size() == capacity; }
    std::size_t size() const { return (tail_ + ring_size - head_) % ring_size; }
    std::optional<Key> pop();
    void clear() { head_ = tail_; }

private:
    static constexpr std::size_t ring_size = capacity + 1;
    std::array<Key, ring_size> ring_{};
    std::size_t head_ = 0, tail_ = 0;
};

}  // namespace pc
