// SPDX-License-Identifier: MIT
// What ends a long computation early, and how it says so: an interrupt, a memory cap, a
// thread that cannot be started. Worker threads are joined on every path out.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace solve {

// Thrown out of a computation once a stop was requested.
struct Interrupted : std::exception {
    const char* what() const noexcept override { return "interrupted"; }
};

// Thrown out of a computation that another one beside it has made needless.
struct Cancelled : std::exception {
    const char* what() const noexcept override { return "cancelled"; }
};

// The memory a computation would need went past its cap or the system's.
struct OutOfMemory : std::exception {
    explicit OutOfMemory(std::size_t needed, std::size_t cap, bool whole = false)
        : needed_bytes(needed), cap_bytes(cap), whole_estimate(whole) {}
    std::size_t needed_bytes;  // at least this much would be needed
    std::size_t cap_bytes;     // what it was allowed
    bool whole_estimate;       // needed_bytes estimates the whole computation, not one step of it
    const char* what() const noexcept override { return "out of memory"; }
};

// Safe to call from a signal handler.
void request_stop() noexcept;
void clear_stop() noexcept;
bool stop_requested() noexcept;
inline void check_stop() {
    if (stop_requested()) throw Interrupted();
}
// The same, and a flag another thread sets to call this computation off (nullptr: none).
inline void check_stop(const std::atomic<bool>* cancel) {
    check_stop();
    if (cancel && cancel->load(std::memory_order_relaxed)) throw Cancelled();
}

// The most memory a computation may hold; it checks before each large step. The cap is for
// all the process holds: the structures a computation counts (its levels, its chunks) get
// what is left after the program's own memory and the allocator's slack.
class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t cap_bytes);
    std::size_t cap() const { return cap_; }
    std::size_t usable() const { return usable_; }  // for the counted structures
    // Throws OutOfMemory when `bytes` of counted structures would not fit; remembers the most
    // asked for.
    void need(std::size_t bytes);
    std::size_t peak() const { return peak_; }
    // What the process would hold with `counted` bytes of counted structures.
    std::size_t resident_for(std::size_t counted) const;

private:
    std::size_t cap_;
    std::size_t usable_;
    std::size_t peak_ = 0;
};

// The most memory any budget was last asked for: what a computation needed when the system
// itself refused it.
std::size_t last_memory_need();

// The default cap: 4 GiB, or less when the process may not map that much.
std::size_t default_memory_cap();

// What an address-space limit (ulimit -v) leaves a computation, after the program's own
// mappings; SIZE_MAX when there is none. `limit` gets the limit itself.
std::size_t address_space_room(std::size_t& limit);

// The smallest cap a computation can keep to: the program alone takes most of it.
inline constexpr std::size_t least_memory_cap = std::size_t{16} << 20;

// Remembers that a worker thread could not be started, and why; thread_refusal() gives the
// first reason ("" when none).
void note_thread_refusal(const char* why) noexcept;
std::string thread_refusal();

// Runs work(0) .. work(n - 1) on n threads (the calling one among them) and joins them all,
// whatever happens; the first exception a worker threw is thrown again afterwards. When the
// system refuses a thread, the calling thread does that share itself, so the work is done all
// the same, only on fewer cores.
template <class F>
void run_threads(std::size_t n, F&& work) {
    std::exception_ptr failure;
    std::mutex failure_lock;
    auto guarded = [&](std::size_t t) {
        try {
            work(t);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failure_lock);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> pool;
    std::size_t started = 1;
    try {
        pool.reserve(n);
        for (; started < n; ++started) pool.emplace_back(guarded, started);
    } catch (const std::system_error& e) {
        note_thread_refusal(e.what());
    } catch (const std::bad_alloc&) {
        note_thread_refusal("out of memory");
    }
    guarded(0);
    for (std::size_t t = started; t < n; ++t) guarded(t);
    for (auto& th : pool) th.join();
    if (failure) std::rethrow_exception(failure);
}

// Threads to use: one per core this process may run on.
std::size_t worker_count();

}  // namespace solve
