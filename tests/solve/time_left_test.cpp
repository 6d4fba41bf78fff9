// SPDX-License-Identifier: MIT
// The time-left estimate: what a level costs, learned from a recorded run, and how the
// progress line says what is left.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <ctime>
#include <thread>

#include "solve/dense_level.h"
#include "solve/level_costs.h"
#include "solve/run_control.h"
#include "solve/wording.h"

namespace {

struct MadeLevel {
    bool backward;
    int pegs;  // the children's
    double parents, seconds;
};

// The dense levels of the hardest loss known, all but 1 and 2 -> 1,24,26,28, on 15 cores of a
// busy machine: the seconds a parent fall as the levels widen, from 88 ns to 8 ns, so that a
// rate a parent from the levels before says too much.
const MadeLevel recorded[] = {
    {false, 24, 2376902, 0.209}, {true, 16, 8332223, 0.276},   {false, 23, 7292420, 0.224},
    {true, 17, 18009227, 0.380}, {false, 22, 19403477, 0.353}, {true, 18, 33788902, 0.656},
    {true, 19, 54875895, 0.806}, {false, 21, 44200890, 0.454}, {true, 20, 77054681, 0.631},
};

double work_of(const MadeLevel& m) {
    const double boards = static_cast<double>(solve::DenseIndex(m.pegs, 0).size());
    return solve::level_work(m.parents, true, boards);
}

// From the levels up to each point, what the rest of them (two or more) would take within 1.5
// times of what they took, however the load moved one of them.
TEST(LevelCosts, TheRestOfARecordedRunWithinHalfAgainOfItsTime) {
    const std::size_t count = std::size(recorded);
    for (std::size_t known = 2; known + 2 <= count; ++known) {
        solve::LevelCosts costs;
        for (std::size_t k = 0; k < known; ++k)
            costs.add({recorded[k].backward, true}, work_of(recorded[k]), recorded[k].seconds);
        double guess = 0, truth = 0;
        for (std::size_t k = known; k < count; ++k) {
            guess += costs.seconds_for({recorded[k].backward, true}, work_of(recorded[k]));
            truth += recorded[k].seconds;
        }
        EXPECT_GT(guess, truth / 1.5) << "from level " << known;
        EXPECT_LT(guess, truth * 1.5) << "from level " << known;
    }
}

TEST(LevelCosts, UntilALevelOfItsKindIsMadeTheOthersSayAndNoneSaysNothing) {
    solve::LevelCosts costs;
    const solve::LevelKind forward_sparse{false, false}, backward_sparse{true, false}, forward_dense{false, true};
    EXPECT_LT(costs.seconds_for(forward_sparse, 1e6), 0);
    costs.add(forward_sparse, 1000, 1.0);  // a level of a few parents: its threads' start, passed over
    EXPECT_LT(costs.seconds_for(forward_sparse, 1e6), 0);
    costs.add(forward_sparse, 1e6, 0.2);
    // One level: its own work takes its time; twice the work takes more, but not all of twice
    // (some of its time was its own), on either side.
    EXPECT_DOUBLE_EQ(costs.seconds_for(forward_sparse, 1e6), 0.2);
    const double twice = costs.seconds_for(backward_sparse, 2e6);
    EXPECT_GT(twice, 0.2);
    EXPECT_LT(twice, 0.4);
    const double dense = costs.seconds_for(forward_dense, 2e6);
    EXPECT_GT(dense, 0);
    EXPECT_LT(dense, twice);  // a dense parent is cheaper than a sorted one
    costs.add(backward_sparse, 1e6, 0.4);
    costs.add(backward_sparse, 2e6, 0.6);
    EXPECT_DOUBLE_EQ(costs.seconds_for(backward_sparse, 4e6), 1.0);  // its own side's, once it has two
}

// Spins until the calling thread has taken `seconds` of processor time.
void spin(double seconds) {
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    };
    const double until = now() + seconds;
    while (now() < until) {}
}

// The levels' processor time is the process's at normal priority: a thread beside at a lower one
// (the depth-first search) is not counted, while it runs or after it ended.
TEST(CpuSeconds, CountsTheNormalPriorityAndLeavesALowerOneOut) {
    const double before = solve::cpu_seconds();
    spin(0.1);
    const double spun = solve::cpu_seconds();
    EXPECT_GE(spun - before, 0.09);
    std::thread beside([] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        spin(0.1);
        solve::cpu_seconds();  // seen while it runs
    });
    beside.join();
    EXPECT_LT(solve::cpu_seconds() - spun, 0.05);
}

TEST(TimeLeftText, SaysWhatIsLeftOnlyOnceItMeansSomething) {
    struct Case {
        double share, spent;
        const char* text;
    } cases[] = {
        {0.5, 0.9, ""},              // under a second in
        {0.005, 5, ""},              // too little done to tell
        {0.5, 4, ""},                // eight seconds in all
        {0.5, 10, ", 10 s to go"},   //
        {0.9, 10, ", 1 s to go"},    // to the second
        {0.25, 10, ", 30 s to go"},  // to 5 s
        {0.1, 20, ", 3 min to go"},  // to the minute
    };
    for (const Case& c : cases)
        EXPECT_EQ(solve::time_left_text(c.share, c.spent), c.text) << c.share << " done after " << c.spent << " s";
}

}  // namespace
