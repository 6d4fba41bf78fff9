// SPDX-License-Identifier: MIT
// Memory for the hash tables and bit sets of board keys, mapped by several threads at once.
#include "solve/key_tables.h"

#include <unistd.h>

#include <algorithm>

#include "solve/run_control.h"

namespace solve {

namespace {

#ifdef MADV_POPULATE_WRITE
bool populate(void* at, std::size_t bytes) { return madvise(at, bytes, MADV_POPULATE_WRITE) == 0; }
#else
bool populate(void*, std::size_t) { return false; }
#endif

}  // namespace

bool SlotMemory::can_populate_in_parts() {
    static const bool can = [] {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        void* p = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return false;
        const bool done = populate(p, page);
        munmap(p, page);
        return done;
    }();
    return can;
}

void SlotMemory::populate_on(std::size_t threads) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t pages = (bytes_ + page - 1) / page;
    threads = std::min(threads, pages);
    auto* base = reinterpret_cast<unsigned char*>(data_);
    run_threads(threads, [&](std::size_t t) {
        const std::size_t first = pages * t / threads * page, last = std::min(bytes_, pages * (t + 1) / threads * page);
        // Refused (the system short of memory): the pages are mapped when first written.
        if (first < last) populate(base + first, last - first);
    });
}

}  // namespace solve
