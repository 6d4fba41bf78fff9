// SPDX-License-Identifier: MIT
// The keyboard buffer: keys from a live front end while the program is busy, held
// keys, Ctrl-Break, and a front end that types as the program asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "pc/machine.h"

namespace pc {
namespace {

InputEvent key_event(int code) { return {InputEvent::Kind::key, Key::character(static_cast<std::uint8_t>(code))}; }

// How a test's front end types: in real time, as a person does, or each key only
// when the program looks, as a script does.
enum class Typing { live, as_asked };

// A front end whose events are all there already, as keys typed or held while
// the program did something else; each look at it takes the next one.
class PendingInput : public Display {
public:
    explicit PendingInput(std::deque<InputEvent>* events, Typing typing = Typing::live)
        : events_(events), typing_(typing) {}
    void present(const Video&) override {}
    std::optional<InputEvent> next_event(const Video&, int) override {
        if (events_->empty()) return std::nullopt;
        const InputEvent ev = events_->front();
        events_->pop_front();
        return ev;
    }
    bool real_time() const override { return typing_ == Typing::live; }

private:
    std::deque<InputEvent>* events_;
    Typing typing_;
};

MachineOptions live_options() {
    MachineOptions o;
    o.display = "test";
    return o;
}

// The codes of the keys the program finds, until none is waiting.
std::vector<int> codes_waiting(Machine& m) {
    std::vector<int> codes;
    while (m.key_waiting()) codes.push_back(m.read_code());
    return codes;
}

std::vector<int> codes_from(int first, int count) {
    std::vector<int> codes;
    for (int i = 0; i < count; ++i) codes.push_back(first + i);
    return codes;
}

TEST(KeyboardBuffer, AtMost15KeysWaitAndTheRestAreDropped) {
    struct Case {
        const char* what;
        int typed;
        bool busy_with_clock;  // the program watches the clock before it reads
    };
    const Case cases[] = {
        {"20 keys typed ahead", 20, false},
        {"exactly 15", 15, false},
        {"a held key while the program pauses", 60, true},
    };
    for (const auto& c : cases) {
        std::deque<InputEvent> events;
        for (int i = 0; i < c.typed; ++i) events.push_back(key_event('A' + i));
        Machine m(live_options(), std::make_unique<PendingInput>(&events));
        if (c.busy_with_clock) {
            // Three reads in a row: at least two of them see the same tick, and the
            // program waits for the next one, taking what the front end holds.
            for (int i = 0; i < 3; ++i) m.ticks();
            EXPECT_TRUE(events.empty()) << c.what << ": keys left waiting in the front end";
        }
        EXPECT_EQ(codes_waiting(m), codes_from('A', std::min(c.typed, 15))) << c.what;
        EXPECT_TRUE(events.empty()) << c.what << ": the front end's backlog was not taken";
    }
}

TEST(KeyboardBuffer, KeysTypedAfterTheBufferEmptiedArriveAgain) {
    std::deque<InputEvent> events;
    for (int i = 0; i < 20; ++i) events.push_back(key_event('a' + i));
    Machine m(live_options(), std::make_unique<PendingInput>(&events));
    EXPECT_EQ(m.read_code(), 'a');
    events.push_back(key_event('Z'));
    std::vector<int> expected = codes_from('b', 14);
    expected.push_back('Z');
    EXPECT_EQ(codes_waiting(m), expected);
}

TEST(KeyboardBuffer, CtrlBreakEmptiesAFullBufferAndLeavesItsKey) {
    std::deque<InputEvent> events;
    for (int i = 0; i < 15; ++i) events.push_back(key_event('a' + i));
    events.push_back({InputEvent::Kind::ctrl_break, {}});
    events.push_back(key_event('z'));
    Machine m(live_options(), std::make_unique<PendingInput>(&events));
    EXPECT_EQ(codes_waiting(m), (std::vector<int>{0, 0, 'z'}));  // the 0000 key reads as two codes
    EXPECT_TRUE(m.take_break());
}

// A test's own front end on the virtual clock types each key when the program
// looks, as a script does: nothing piles up, so nothing is dropped.
TEST(KeyboardBuffer, AFrontEndOnTheVirtualClockLosesNoKey) {
    std::deque<InputEvent> events;
    for (int i = 1; i <= 100; ++i) events.push_back(key_event(i));
    Machine m(live_options(), std::make_unique<PendingInput>(&events, Typing::as_asked));
    for (int i = 0; i < 5; ++i) m.ticks();
    EXPECT_EQ(codes_waiting(m), codes_from(1, 100));
}

// A front end with no input that notes how long each look at it could sleep.
class NoInput : public Display {
public:
    explicit NoInput(std::vector<int>* waits) : waits_(waits) {}
    void present(const Video&) override {}
    std::optional<InputEvent> next_event(const Video&, int wait_ms) override {
        waits_->push_back(wait_ms);
        return std::nullopt;
    }

private:
    std::vector<int>* waits_;
};

// A program that only waits for a key sleeps longer and longer; one that reads
// the clock between its tests keeps naps within a tick, so its pauses keep time.
TEST(IdleNaps, GrowPastATickOnlyWhileTheClockIsNotRead) {
    for (const bool reads_clock : {false, true}) {
        std::vector<int> waits;
        Machine m(live_options(), std::make_unique<NoInput>(&waits));
        for (int i = 0; i < 100; ++i) {
            EXPECT_FALSE(m.key_waiting());
            if (reads_clock) m.ticks();
        }
        ASSERT_FALSE(waits.empty());
        const int longest = *std::max_element(waits.begin(), waits.end());
        EXPECT_EQ(longest, reads_clock ? 55 : 500) << (reads_clock ? "reading the clock" : "only polling");
        EXPECT_EQ(waits.front(), 0) << "the first empty tests do not sleep";
    }
}

}  // namespace
}  // namespace pc
