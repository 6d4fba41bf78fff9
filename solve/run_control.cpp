// The stop flag, the memory cap and the worker count.
#include "solve/run_control.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>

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

void MemoryBudget::need(std::size_t bytes) {
    peak_ = std::max(peak_, bytes);
    last_need.store(bytes, std::memory_order_relaxed);
    if (bytes > cap_) throw OutOfMemory(bytes, cap_);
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

std::size_t default_memory_cap() {
    std::size_t cap = std::size_t{4} << 30;
    // Under an address-space limit, the program itself, its thread stacks and the allocator's
    // arenas take their share first.
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const std::size_t room = static_cast<std::size_t>(limit.rlim_cur);
        const std::size_t reserve = std::size_t{256} << 20;
        cap = std::min(cap, room > 2 * reserve ? room - reserve : room / 2);
    }
    return cap;
}

std::size_t worker_count() {
    // The cores this process may run on (taskset), not all the machine has.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&set));
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

}  // namespace solve
