// SPDX-License-Identifier: MIT
// The BIOS time-of-day tick counter (1193182 / 65536 ticks a second from midnight),
// either real or virtual.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr double ticks_per_second = 1193182.0 / 65536.0;
inline constexpr std::uint32_t ticks_per_day = 0x1800B0;

// A virtual clock moves one tick each time it is read or the keyboard is found
// empty; a real one follows the wall clock.
class Clock {
public:
    static Clock virtual_clock(std::uint32_t start_ticks);
    static Clock real_clock();
    // The real count at a time of day. A day of 86400 s holds a little more than the
    // BIOS's 0x1800B0 ticks; the count stays at the last one until midnight rather
    // than wrapping twice.
    static std::uint32_t ticks_at(double seconds_since_midnight);

    bool is_virtual() const { return virtual_; }
    // The count now, advancing a virtual clock by one. Inline, with advance: a
    // scripted run reads the clock millions of times.
    std::uint32_t read() {
        if (!virtual_) return peek();
        const std::uint32_t now = ticks_;
        advance();
        return now;
    }
    // The count without moving a virtual clock.
    std::uint32_t peek() const { return virtual_ ? ticks_ : real_ticks(); }
    void advance(std::uint32_t n = 1) {
        if (!virtual_) return;
        ticks_ = n < ticks_per_day - ticks_ ? ticks_ + n
                                            : static_cast<std::uint32_t>((std::uint64_t{ticks_} + n) % ticks_per_day);
    }
    // Milliseconds of real time until the real count next changes.
    int ms_to_next_tick() const;

private:
    static std::uint32_t real_ticks();

    bool virtual_ = true;
    std::uint32_t ticks_ = 0;
};

}  // namespace pc
