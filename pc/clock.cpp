// SPDX-License-Identifier: MIT
// The tick counter: virtual for reproducible runs, or from the wall clock.
#include "pc/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace pc {

namespace {

// Seconds since local midnight, with the fraction.
double seconds_since_midnight() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // t and the fraction come from one reading of the clock, so they cannot disagree when a second
    // turns.
    const double frac =
        std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + frac;
}

}  // namespace

Clock Clock::virtual_clock(std::uint32_t start_ticks) {
    Clock c;
    c.virtual_ = true;
    // advance subtracts ticks_ from ticks_per_day in unsigned arithmetic, so the count must start
    // below a full day.
    c.ticks_ = start_ticks % ticks_per_day;
    return c;
}

Clock Clock::real_clock() {
    Clock c;
    c.virtual_ = false;
    return c;
}

std::uint32_t Clock::ticks_at(double seconds) {
    const double ticks = std::max(seconds, 0.0) * ticks_per_second;
    // At 86399.99 s the product is about 1573042, past the day's last count, so 1573039 is
    // returned.
    return static_cast<std::uint32_t>(std::min(ticks, static_cast<double>(ticks_per_day - 1)));
}

std::uint32_t Clock::real_ticks() { return ticks_at(seconds_since_midnight()); }

int Clock::ms_to_next_tick() const {
    if (virtual_) return 0;
    const double t = seconds_since_midnight() * ticks_per_second;
    // On an exact tick this is one whole tick, about 54.9 ms, not 0. Rounding up then gives 1 to
    // 55, so a wait does not end just short of the change.
    const double left = (std::floor(t) + 1.0 - t) / ticks_per_second;
    return static_cast<int>(std::ceil(left * 1000.0));
}

}  // namespace pc
