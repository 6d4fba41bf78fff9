// SPDX-License-Identifier: MIT
// The tick counter: the virtual one steps and wraps at midnight; the real one
// counts 1193182 / 65536 ticks a second from local midnight.
#include "pc/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace pc {
namespace {

// read() hands out the current tick and then steps, so after N - 2 the clock stands at N - 1. The
// next read returns that and wraps to 0, the third returns 0 and leaves 1, and advance(10) makes
// it 11.
TEST(Clock, VirtualClockStepsOnReadsAndWrapsAtMidnight) {
    Clock c = Clock::virtual_clock(ticks_per_day - 2);
    EXPECT_EQ(c.read(), ticks_per_day - 2);
    EXPECT_EQ(c.peek(), ticks_per_day - 1) << "peek does not move the clock";
    EXPECT_EQ(c.peek(), ticks_per_day - 1);
    EXPECT_EQ(c.read(), ticks_per_day - 1);
    EXPECT_EQ(c.read(), 0u) << "a day has 0x1800B0 ticks";
    c.advance(10);
    EXPECT_EQ(c.read(), 11u);
}

TEST(Clock, RealClockCountsFromLocalMidnight) {
    EXPECT_EQ(Clock::ticks_at(0.0), 0u);
    EXPECT_EQ(Clock::ticks_at(10.0), 182u);
    EXPECT_EQ(Clock::ticks_at(3600.0), 65543u);
    // 86399.9 s works out at about 1573040.9 ticks, past the day's last tick 1573039, so the
    // result has to be held there.
    EXPECT_EQ(Clock::ticks_at(86399.9), ticks_per_day - 1) << "no wrap to 0 before midnight";
    const Clock c = Clock::real_clock();
    const std::time_t before = std::time(nullptr);
    const std::uint32_t ticks = c.peek();
    const std::time_t after = std::time(nullptr);
    std::tm local{};
    localtime_r(&before, &local);
    const long seconds = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
    // Both bounds come from before's second, so a reading from a later one could exceed them.
    if (after != before || seconds + 1 >= 86400) GTEST_SKIP() << "the second changed while reading";
    EXPECT_GE(ticks, static_cast<std::uint32_t>(seconds * ticks_per_second));
    EXPECT_LE(ticks, static_cast<std::uint32_t>((seconds + 1) * ticks_per_second));
}

}  // namespace
}  // namespace pc
