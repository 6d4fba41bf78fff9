// SPDX-License-Identifier: MIT
// Hash tables of board keys: an exact set for the endgame levels and a bounded table of dead positions.
#pragma once

#include <sys/mman.h>
#include <cstddef>

#include <cstdlib>
#include <memory>
#include <new>

#include "solve/board_bits.h"

namespace solve {

// Board keys use 37 bits; the top bit marks a used slot so that the empty board is a key too.
inline constexpr Bits used_mark = Bits{1} << 63;

inline std::size_t hash_key(Bits key) {
    key ^= key >> 29;
    key *= 0xbf58476d1ce4e5b9ull;
    key ^= key >> 32;
    return static_cast<std::size_t>(key);
}

// Zeroed memory straight from the system. A hash table is only paid for when touched, so a
// big table that a short search hardly uses costs nothing; large ones ask for huge pages, since
// lookups land all over them and small pages would miss the address cache on nearly every one.
// Memory that many threads write all over (`filled`) is mapped whole before it is used
// instead: threads that each took their first touches of it a page at a time would wait on
// each other in the system, and huge pages may first need the system to compact its memory,
// which can take longer than the whole search. One core maps about 3 GB a second, so a bit
// set of a hundred megabytes is shared out among `threads`, each mapping a range of its own.
class SlotMemory {
public:
    static constexpr std::size_t huge_page = std::size_t{2} << 20;
    enum class Use { hash_table, filled };
    explicit SlotMemory(std::size_t n, Use use = Use::hash_table, std::size_t threads = 1) : bytes_(n * sizeof(Bits)) {
        const bool huge = use == Use::hash_table && bytes_ >= huge_page;
        if (huge) bytes_ = (bytes_ + huge_page - 1) / huge_page * huge_page;
        const bool shared_out =
            use == Use::filled && threads > 1 && bytes_ >= shared_populate_bytes && can_populate_in_parts();
        const int populate = use == Use::filled && !shared_out ? MAP_POPULATE : 0;
        void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        if (huge) madvise(p, bytes_, MADV_HUGEPAGE);
        data_ = static_cast<Bits*>(p);
        if (shared_out) populate_on(threads);
    }
    SlotMemory(const SlotMemory&) = delete;
    SlotMemory& operator=(const SlotMemory&) = delete;
    ~SlotMemory() { munmap(data_, bytes_); }
    Bits& operator[](std::size_t i) { return data_[i]; }
    const Bits& operator[](std::size_t i) const { return data_[i]; }

private:
    // Below this, one thread maps the memory sooner than others are started.
    static constexpr std::size_t shared_populate_bytes = std::size_t{8} << 20;
    // Whether the system maps a range of a mapping on request (Linux 5.14 on); else the whole
    // is mapped at once by one thread as before.
    static bool can_populate_in_parts();
    void populate_on(std::size_t threads);

    std::size_t bytes_;
    Bits* data_;
};
using SlotArray = std::unique_ptr<SlotMemory>;

inline SlotArray zeroed_slots(std::size_t n) { return std::make_unique<SlotMemory>(n); }

// An exact set that grows as needed (linear probing, at most half full).
class KeySet {
public:
    explicit KeySet(std::size_t expected = 16) { rehash(expected * 2 < 16 ? 16 : expected * 2); }

    bool contains(Bits key) const {
        const Bits stored = key | used_mark;
        for (std::size_t i = hash_key(key) & mask_;; i = (i + 1) & mask_) {
            if ((*slots_)[i] == stored) return true;
            if ((*slots_)[i] == 0) return false;
        }
    }

    // Gives true when the key was new.
    bool insert(Bits key) {
        if ((size_ + 1) * 2 > capacity_) rehash(capacity_ * 2);
        const Bits stored = key | used_mark;
        for (std::size_t i = hash_key(key) & mask_;; i = (i + 1) & mask_) {
            if ((*slots_)[i] == stored) return false;
            if ((*slots_)[i] == 0) {
                (*slots_)[i] = stored;
                ++size_;
                return true;
            }
        }
    }

    std::size_t size() const { return size_; }

    template <class F>
    void for_each(F&& f) const {
        for (std::size_t i = 0; i < capacity_; ++i)
            if ((*slots_)[i]) f((*slots_)[i] & ~used_mark);
    }

private:
    void rehash(std::size_t capacity) {
        std::size_t c = 16;
        while (c < capacity) c *= 2;
        SlotArray old = std::move(slots_);
        const std::size_t old_capacity = capacity_;
        slots_ = zeroed_slots(c);
        capacity_ = c;
        mask_ = c - 1;
        size_ = 0;
        for (std::size_t i = 0; i < old_capacity; ++i)
            if ((*old)[i]) insert((*old)[i] & ~used_mark);
    }

    SlotArray slots_;
    std::size_t capacity_ = 0;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

// Positions proved dead, in a fixed amount of memory. Slots come in buckets of four; a full
// bucket gives up its entry with the fewest pegs, whose subtree is the cheapest to search again.
// Keys may carry marks above the 37 board bits, so that two searches can share one table.
class DeadTable {
public:
    explicit DeadTable(std::size_t entries) { allocate(entries); }

    std::size_t entries() const { return (bucket_mask_ + 1) * 4; }

    // Moves to a larger table, keeping what is known.
    void grow(std::size_t entries) {
        SlotArray old = std::move(slots_);
        const std::size_t old_entries = (bucket_mask_ + 1) * 4;
        allocate(entries);
        for (std::size_t i = 0; i < old_entries; ++i)
            if ((*old)[i]) insert((*old)[i] & ~used_mark);
    }

    // Starts again empty at `entries`, to give memory back: what it knew is only work to redo.
    void forget(std::size_t entries) { allocate(entries); }

    bool contains(Bits key) const {
        const Bits stored = key | used_mark;
        const Bits* b = &(*slots_)[(hash_key(key) & bucket_mask_) * 4];
        return b[0] == stored || b[1] == stored || b[2] == stored || b[3] == stored;
    }

    // Brings the key's bucket towards the cache before it is looked up.
    void prefetch(Bits key) const { __builtin_prefetch(&(*slots_)[(hash_key(key) & bucket_mask_) * 4]); }

    void insert(Bits key) {
        Bits* b = &(*slots_)[(hash_key(key) & bucket_mask_) * 4];
        int victim = 0;
        for (int k = 0; k < 4; ++k) {
            if (b[k] == 0) {
                victim = k;
                break;
            }
            if (peg_count(b[k] & all_holes) < peg_count(b[victim] & all_holes)) victim = k;
        }
        b[victim] = key | used_mark;
    }

private:
    void allocate(std::size_t entries) {
        std::size_t n = 4;
        while (n < entries) n *= 2;
        slots_ = zeroed_slots(n);
        bucket_mask_ = n / 4 - 1;
    }

    SlotArray slots_;
    std::size_t bucket_mask_ = 0;
};

}  // namespace solve
