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
// what is left after the program's own memory (what it holds resident when the budget is
// made, and room for each of `threads` threads' stack and buffers) and the allocator's slack.
class MemoryBudget {
public:
    MemoryBudget(std::size_t cap_bytes, std::size_t threads);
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
    std::size_t own_;
    std::size_t usable_;
    std::size_t peak_ = 0;
};

// What each worker thread makes resident beside the counted structures: its stack as used, and
// the buffers a chunk's children are staged in.
inline constexpr std::size_t thread_resident_bytes = std::size_t{512} << 10;

// What the process holds resident now (0 when the system does not say).
std::size_t resident_bytes();

// The processor time the process has taken so far at normal priority, in seconds: all its
// threads' less what threads at a lower one took (the depth-first search beside the levels
// soaks up what the levels leave idle); 0 when the system does not say.
double cpu_seconds();

// The most memory any budget was last asked for: what a computation needed when the system
// itself refused it.
std::size_t last_memory_need();

// Where the system says how much memory a process may have: its control group (version 1 or 2)
// as /proc/self/cgroup names it and /proc/self/mountinfo places it, and /proc/meminfo.
struct MemoryFiles {
    std::string proc_cgroup = "/proc/self/cgroup";
    std::string mountinfo = "/proc/self/mountinfo";
    std::string meminfo = "/proc/meminfo";
};

// What the machine leaves this process: the least of the memory the system has available
// (MemAvailable) and the room under each limit of its memory control group and the groups above
// it (the limit less what the group holds, its inactive file cache not counted); SIZE_MAX when
// none of them can be read.
std::size_t machine_memory_room(const MemoryFiles& files = {});

// The default cap: what the machine leaves (see machine_memory_room) less a margin for the
// rest of the system, 4 GiB when the machine does not say. An address-space limit is the
// caller's to apply (see address_space_room), so that it can say which of the two binds.
std::size_t default_memory_cap(const MemoryFiles& files = {});

// Under an address-space limit (ulimit -v), has threads and the allocator reserve less of it:
// one heap arena for all threads, and thread stacks of little_stack_bytes. Call before any
// thread is started.
void reserve_little_address_space();
inline constexpr std::size_t little_stack_bytes = std::size_t{1} << 20;

// What an address-space limit (ulimit -v) leaves a computation of `threads` threads, after the
// program's own mappings, the threads' stacks and the allocator's arenas; SIZE_MAX when there
// is none. `limit` gets the limit itself.
std::size_t address_space_room(std::size_t& limit, std::size_t threads);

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
