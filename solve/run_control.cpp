// SPDX-License-Identifier: MIT
// The stop flag, the memory cap (from the machine, its control group and its limits) and the
// worker count.
#include "solve/run_control.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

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

// Room for the program's own memory that comes after its budget is made: buffers of the
// standard library, the heap's bookkeeping.
constexpr std::size_t later_program_bytes = std::size_t{2} << 20;
// Counted structures come to about seven eighths of what they make resident: arrays that
// grew past their estimate, and the heap's free memory between them.
constexpr std::size_t slack_eighths = 1;

std::size_t page_bytes() {
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

// Field `k` of /proc/self/statm, in bytes (0 when it cannot be read).
std::size_t statm_bytes(int k) {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    for (int i = 0; i <= k && statm >> pages; ++i) {}
    return statm ? pages * page_bytes() : 0;
}

}  // namespace

std::size_t resident_bytes() { return statm_bytes(1); }

namespace {

// Threads at a lower priority than normal, by id, with what each took as last seen: a fixed
// table, so that reading them takes no memory from a search that may have all of it.
struct LowPriorityThread {
    long id;
    double seconds;
};
std::mutex low_priority_lock;
std::array<LowPriorityThread, 16> low_priority{};
std::size_t low_priority_count = 0;

// What the threads at a lower priority than normal have taken, those that have ended as last
// seen (0 where /proc/self/task does not say).
double low_priority_cpu_seconds() {
    const long tick = sysconf(_SC_CLK_TCK);
    const std::lock_guard<std::mutex> hold(low_priority_lock);
    DIR* tasks = tick > 0 ? opendir("/proc/self/task") : nullptr;
    while (const dirent* e = tasks ? readdir(tasks) : nullptr) {
        if (e->d_name[0] == '.') continue;
        char path[300], line[512];
        std::snprintf(path, sizeof path, "/proc/self/task/%s/stat", e->d_name);
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        const ssize_t n = read(fd, line, sizeof line - 1);
        close(fd);
        if (n <= 0) continue;
        line[n] = '\0';
        // "TID (NAME) STATE PPID ... UTIME STIME CUTIME CSTIME PRIORITY NICE ...": the name may
        // hold spaces and parentheses, the last ")" ends it.
        const char* close_paren = std::strrchr(line, ')');
        long long utime = 0, stime = 0, nice = 0;
        if (!close_paren ||
            std::sscanf(close_paren + 1, " %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %lld %lld %*s %*s %*s %lld",
                        &utime, &stime, &nice) != 3 ||
            nice <= 0)
            continue;
        const long id = std::atol(e->d_name);
        std::size_t k = 0;
        while (k < low_priority_count && low_priority[k].id != id) ++k;
        if (k == low_priority.size()) continue;
        if (k == low_priority_count) ++low_priority_count;
        low_priority[k] = {id, static_cast<double>(utime + stime) / static_cast<double>(tick)};
    }
    if (tasks) closedir(tasks);
    double sum = 0;
    for (std::size_t k = 0; k < low_priority_count; ++k) sum += low_priority[k].seconds;
    return sum;
}

}  // namespace

double cpu_seconds() {
    rusage use{};
    if (getrusage(RUSAGE_SELF, &use) != 0) return 0;
    const double all = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                       static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    return std::max(0.0, all - low_priority_cpu_seconds());
}

MemoryBudget::MemoryBudget(std::size_t cap_bytes, std::size_t threads)
    : cap_(cap_bytes), own_(resident_bytes() + later_program_bytes + threads * thread_resident_bytes),
      usable_(cap_bytes > own_ ? (cap_bytes - own_) / 8 * (8 - slack_eighths) : 0) {}

std::size_t MemoryBudget::resident_for(std::size_t counted) const {
    return counted / (8 - slack_eighths) * 8 + own_;
}

void MemoryBudget::need(std::size_t bytes) {
    peak_ = std::max(peak_, bytes);
    const std::size_t resident = resident_for(bytes);
    last_need.store(resident, std::memory_order_relaxed);
    // What is said to be needed is always more than the cap it is refused by.
    if (bytes > usable_) throw OutOfMemory(std::max(resident, cap_ + 1), cap_);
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

namespace {

bool little_address_space = false;  // see reserve_little_address_space

// The first number on the line of `path` that starts with `key`, times `unit`; false when
// there is none.
bool read_keyed(const std::string& path, const std::string& key, std::size_t unit, std::size_t& value) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::istringstream rest(line.substr(key.size()));
        unsigned long long n = 0;
        if (!(rest >> n)) return false;
        value = static_cast<std::size_t>(n) * unit;
        return true;
    }
    return false;
}

// The number a cgroup file holds; false for "max", a missing file or anything else.
bool read_number(const std::string& path, std::size_t& value) {
    std::ifstream in(path);
    unsigned long long n = 0;
    if (!(in >> n)) return false;
    value = static_cast<std::size_t>(n);
    return true;
}

// A memory control group's folder and its version.
struct Group {
    std::string folder;  // "" when there is none
    std::string mount;   // where its hierarchy is mounted: the walk up stops there
    bool v2 = false;
};

// The group /proc/self/cgroup names for memory: version 1's line that lists the memory
// controller, else version 2's line ("0::/path"), placed by the mount that /proc/self/mountinfo
// gives for that hierarchy.
Group memory_group(const MemoryFiles& files) {
    std::ifstream cgroup(files.proc_cgroup);
    std::string line, v1_path, v2_path;
    bool have_v1 = false, have_v2 = false;
    while (std::getline(cgroup, line)) {
        const std::size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
        if (b == std::string::npos) continue;
        const std::string controllers = "," + line.substr(a + 1, b - a - 1) + ",";
        if (controllers == ",,") {
            have_v2 = true;
            v2_path = line.substr(b + 1);
        } else if (controllers.find(",memory,") != std::string::npos) {
            have_v1 = true;
            v1_path = line.substr(b + 1);
        }
    }
    std::ifstream mounts(files.mountinfo);
    Group v1, v2;
    while (std::getline(mounts, line)) {
        // "36 27 0:32 ROOT MOUNT_POINT OPTIONS ... - TYPE SOURCE SUPER_OPTIONS"
        std::istringstream fields(line);
        std::string id, parent, dev, root, point, word;
        if (!(fields >> id >> parent >> dev >> root >> point)) continue;
        while (fields >> word && word != "-") {}
        std::string type, source, options;
        fields >> type >> source >> options;
        const bool is_v1 = type == "cgroup" && ("," + options + ",").find(",memory,") != std::string::npos;
        const bool is_v2 = type == "cgroup2";
        if (!(is_v1 && have_v1 && v1.folder.empty()) && !(is_v2 && have_v2 && v2.folder.empty())) continue;
        std::string path = is_v1 ? v1_path : v2_path;
        // Outside a cgroup namespace the path is the whole hierarchy's; the mount shows ROOT of it.
        if (root != "/" && path.compare(0, root.size(), root) == 0) path = path.substr(root.size());
        Group& g = is_v1 ? v1 : v2;
        g.folder = point + (path == "/" ? "" : path);
        g.mount = point;
        g.v2 = is_v2;
    }
    return !v1.folder.empty() ? v1 : v2;
}

}  // namespace

std::size_t machine_memory_room(const MemoryFiles& files) {
    std::size_t room = SIZE_MAX;
    std::size_t available = 0;
    if (read_keyed(files.meminfo, "MemAvailable:", 1024, available)) room = available;
    const Group g = memory_group(files);
    if (g.folder.empty()) return room;
    // Each group up to the hierarchy's root may hold a limit; the tightest binds.
    for (std::string folder = g.folder;;) {
        std::size_t limit = 0, used = 0, inactive = 0;
        const bool limited = read_number(folder + (g.v2 ? "/memory.max" : "/memory.limit_in_bytes"), limit) &&
                             std::uint64_t{limit} < (std::uint64_t{1} << 60);  // version 1 writes "no limit" as a huge number
        if (limited) {
            read_number(folder + (g.v2 ? "/memory.current" : "/memory.usage_in_bytes"), used);
            read_keyed(folder + "/memory.stat", g.v2 ? "inactive_file " : "total_inactive_file ", 1, inactive);
            const std::size_t held = used > inactive ? used - inactive : 0;
            room = std::min(room, limit > held ? limit - held : 0);
        }
        if (folder.size() <= g.mount.size()) break;
        folder.erase(folder.rfind('/'));
    }
    return room;
}

std::size_t default_memory_cap(const MemoryFiles& files) {
    const std::size_t room = machine_memory_room(files);
    // The rest of the system keeps a sixteenth of it, and at least 32 MiB.
    const std::size_t margin = std::max(std::size_t{32} << 20, room / 16);
    return room == SIZE_MAX ? std::size_t{4} << 30 : room > margin ? room - margin : 0;
}

void reserve_little_address_space() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    little_address_space = true;
#ifdef M_ARENA_MAX  // glibc's; the browser build's allocator has one arena
    // One arena for all threads: each other arena would reserve 64 MiB of address space.
    mallopt(M_ARENA_MAX, 1);
#endif
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return;
    if (pthread_attr_setstacksize(&attr, little_stack_bytes) == 0) pthread_setattr_default_np(&attr);
    pthread_attr_destroy(&attr);
}

std::size_t address_space_room(std::size_t& limit_bytes, std::size_t threads) {
    rlimit limit{};
    limit_bytes = SIZE_MAX;
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    limit_bytes = static_cast<std::size_t>(limit.rlim_cur);
    // Under an address-space limit, what the program has mapped, the stacks of the threads it
    // will start and the allocator's other arena take their share first.
    std::size_t stack = std::size_t{8} << 20;
    pthread_attr_t attr;
    if (pthread_getattr_default_np(&attr) == 0) {
        std::size_t size = 0, guard = 0;
        if (pthread_attr_getstacksize(&attr, &size) == 0 && pthread_attr_getguardsize(&attr, &guard) == 0)
            stack = size + guard;
        pthread_attr_destroy(&attr);
    }
    const std::size_t arenas = little_address_space ? 0 : std::size_t{64} << 20;
    const std::size_t taken = statm_bytes(0) + threads * stack + arenas + later_program_bytes;
    return limit_bytes > taken ? limit_bytes - taken : 0;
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
