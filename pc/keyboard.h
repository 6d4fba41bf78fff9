// Keys as the PC BIOS gives them: one-code keys (a character) and two-code keys
// (0, then a scan code), and the queue they wait in.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace pc {

struct Key {
    std::uint8_t code = 0;  // character code; 0 for a two-code key
    std::uint8_t scan = 0;  // scan code (the second code of a two-code key)
    bool two_code() const { return code == 0; }
    bool operator==(const Key&) const = default;

    static Key character(std::uint8_t c) { return Key{c, 0}; }
    static Key extended(std::uint8_t s) { return Key{0, s}; }
};

// Scan codes of the two-code keys the games use.
namespace scan {
inline constexpr std::uint8_t home = 71, up = 72, pgup = 73, left = 75, right = 77,
                              end = 79, down = 80, pgdn = 81, ins = 82, del = 83,
                              f1 = 59, f10 = 68, shift_f1 = 84, shift_f10 = 93;
}

// What arrives from a front end or a key script.
struct InputEvent {
    enum class Kind { key, ctrl_break, quit } kind = Kind::key;
    Key key{};
};

class KeyQueue {
public:
    void push(Key k) { keys_.push_back(k); }
    bool empty() const { return keys_.empty(); }
    std::optional<Key> pop();

private:
    std::deque<Key> keys_;
};

}  // namespace pc
