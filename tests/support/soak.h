// SPDX-License-Identifier: MIT
// The skeleton of a long random run: a front end that types keys chosen by the test
// while it looks at the game between them, a seeded generator, the settings that make
// a run longer, and the first failure with what it takes to see it again.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "pc/display.h"
#include "pc/keyboard.h"

namespace soak {

// Asked for every key the program waits for; not in real time, so the machine runs
// on the virtual clock and pauses cost nothing.
class TypingDisplay : public pc::Display {
public:
    using Typist = std::function<pc::InputEvent(const pc::Video&)>;
    explicit TypingDisplay(Typist typist) : typist_(std::move(typist)) {}
    void present(const pc::Video&) override {}
    std::optional<pc::InputEvent> next_event(const pc::Video& video, int) override { return typist_(video); }
    bool real_time() const override { return false; }

private:
    Typist typist_;
};

inline pc::InputEvent char_key(int code) { return {pc::InputEvent::Kind::key, pc::Key::character(static_cast<std::uint8_t>(code))}; }
inline pc::InputEvent scan_key(int scan) { return {pc::InputEvent::Kind::key, pc::Key::extended(static_cast<std::uint8_t>(scan))}; }
inline pc::InputEvent quit_event() { return {pc::InputEvent::Kind::quit, {}}; }
inline pc::InputEvent break_event() { return {pc::InputEvent::Kind::ctrl_break, {}}; }

inline std::string describe(const pc::InputEvent& ev) {
    if (ev.kind == pc::InputEvent::Kind::quit) return "<quit>";
    if (ev.kind == pc::InputEvent::Kind::ctrl_break) return "<break>";
    if (ev.key.two_code()) return "<scan:" + std::to_string(ev.key.scan) + ">";
    if (ev.key.code >= 33 && ev.key.code < 127 && ev.key.code != '<') return std::string(1, static_cast<char>(ev.key.code));
    return "<code:" + std::to_string(ev.key.code) + ">";
}

// SOAK_SEED and SOAK_KEYS (see tools/soak.sh) override the suite's fixed run.
inline std::uint64_t setting(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::strtoull(v, nullptr, 10);
}

// A small generator of its own, so a seed gives the same run with any library.
class Rng {
public:
    // Neighbouring seeds must not give shifted copies of one stream, so the seed
    // is mixed before it becomes a starting point.
    explicit Rng(std::uint64_t seed) : state_(mix(seed)) {}
    std::uint64_t next() { return mix(state_ += 0x9E3779B97F4A7C15ull); }  // splitmix64
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(int percent) { return below(1000) < percent * 10; }
    bool per_mille(int n) { return below(1000) < n; }

private:
    static std::uint64_t mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

// Picks one of several weighted choices.
template <typename T>
struct Weighted {
    int weight;
    T value;
};
template <typename T, std::size_t N>
const T& pick(Rng& rng, const Weighted<T> (&choices)[N]) {
    int total = 0;
    for (const auto& c : choices) total += c.weight;
    int r = rng.below(total);
    for (const auto& c : choices) {
        if (r < c.weight) return c.value;
        r -= c.weight;
    }
    return choices[N - 1].value;
}

// Plays the game again and again on fresh machines until a budget of keys is used up
// or a check fails. A soak derives from this, plays one run in run_once, and sends
// each key it chooses through typed.
class Soak {
public:
    // keys_remembered: how many of the last keys a failure report lists.
    Soak(std::uint64_t seed, long keys, std::size_t keys_remembered)
        : rng_(seed), seed_(seed), keys_left_(keys), keys_remembered_(keys_remembered) {}
    virtual ~Soak() = default;
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    void run() {
        while (keys_left_ > 0 && failure_.empty()) {
            ++runs_;
            keys_in_run_ = 0;
            recent_.clear();
            run_once();
        }
    }
    const std::string& failure() const { return failure_; }
    int runs() const { return runs_; }

protected:
    // One run; it gives itself a budget in run_keys_left_ first.
    virtual void run_once() = 0;

    // Keeps the first failure, with the seed, the run and the key, and the last keys typed.
    void fail(const std::string& what) {
        if (!failure_.empty()) return;
        std::ostringstream out;
        out << what << "\n  seed " << seed_ << ", run " << runs_ << ", key " << keys_in_run_ << "\n  last keys:";
        for (const auto& k : recent_) out << ' ' << k;
        failure_ = out.str();
    }
    bool failed() const { return !failure_.empty(); }
    // This run's keys or the whole budget used up.
    bool out_of_keys() const { return run_keys_left_ <= 0 || keys_left_ <= 0; }
    // Counts a key as typed, for the budgets and the failure report.
    pc::InputEvent typed(const pc::InputEvent& ev) {
        --run_keys_left_;
        --keys_left_;
        ++keys_in_run_;
        recent_.push_back(describe(ev));
        if (recent_.size() > keys_remembered_) recent_.pop_front();
        return ev;
    }
    long keys_in_run() const { return keys_in_run_; }

    Rng rng_;
    long run_keys_left_ = 0;

private:
    std::uint64_t seed_;
    long keys_left_;
    std::size_t keys_remembered_;
    long keys_in_run_ = 0;
    int runs_ = 0;
    std::deque<std::string> recent_;
    std::string failure_;
};

}  // namespace soak
