// SPDX-License-Identifier: MIT
// The stop flag, the memory cap and the worker count.
#include "solve/run_control.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

namespace solve {

namespace {

std::atomic<bool> stop_flag{false};
std::atomic<std::size_t> last_need{0};
std::mutex refusal_lock;
std::string refusal;
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

}  // namespace

void request_stop() noexcept { stop_flag.store(true, std::memory_order_relaxed); }
void clear_stop() noexcept { stop_flag.store(false, std::memory_order_relaxed); }
bool stop_requested() noexcept { return stop_flag.load(std::memory_order_relaxed); }

namespace {

// The program, its libraries and its thread stacks, as resident memory.
constexpr std::size_t program_bytes = std::size_t{8} << 20;
// Counted structures come to about seven eighths of what they make resident: arrays that
// grew past their estimate, and the heap's free memory between them.
constexpr std::size_t slack_eighths = 1;

}  // namespace

MemoryBudget::MemoryBudget(std::size_t cap_bytes)
    : cap_(cap_bytes), usable_(cap_bytes > program_bytes ? (cap_bytes - program_bytes) / 8 * (8 - slack_eighths) : 0) {}

std::size_t MemoryBudget::resident_for(std::size_t counted) const {
    return counted / (8 - slack_eighths) * 8 + program_bytes;
}

void MemoryBudget::need(std::size_t bytes) {
    peak_ = std::max(peak_, bytes);
    last_need.store(resident_for(bytes), std::memory_order_relaxed);
    if (bytes > usable_) throw OutOfMemory(resident_for(bytes), cap_);
}

void note_thread_refusal(const char* why) noexcept {
    try {
        const std::lock_guard<std::mutex> hold(refusal_lock);
        if (refusal.empty()) refusal = why;
    } catch (...) {
        // The note is a courtesy; the work goes on without it.
    }
}

std::string thread_refusal() {
    const std::lock_guard<std::mutex> hold(refusal_lock);
    return refusal;
}

std::size_t last_memory_need() { return last_need.load(std::memory_order_relaxed); }

std::size_t address_space_room(std::size_t& limit_bytes) {
    rlimit limit{};
    limit_bytes = SIZE_MAX;
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    // Under an address-space limit, the program itself, its thread stacks and the allocator's
    // arenas take their share first.
    limit_bytes = static_cast<std::size_t>(limit.rlim_cur);
    const std::size_t reserve = std::size_t{256} << 20;
    return limit_bytes > 2 * reserve ? limit_bytes - reserve : limit_bytes / 2;
}

std::size_t default_memory_cap() {
    std::size_t limit = 0;
    return std::min(std::size_t{4} << 30, address_space_room(limit));
}

std::size_t worker_count() {
#ifndef __EMSCRIPTEN__  // a browser has no such set: its count is all there is
    // The cores this process may run on (taskset), not all the machine has.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&set));
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

}  // namespace solve
