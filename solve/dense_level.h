// SPDX-License-Identifier: MIT
// Dense levels: every board of one peg count and one position class numbered 0 .. size() - 1,
// so that a wide level is a bit set, one bit a board, made and looked up without sorting.
#pragma once

#include <array>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "solve/board_bits.h"
#include "solve/key_tables.h"

namespace solve {

// Relaxed reads and ors of a word that many threads write: the compiler's own atomics, as
// std::atomic_ref does them (the browser build's standard library has no atomic_ref).
inline std::uint64_t load_shared(const std::uint64_t& w) { return __atomic_load_n(&w, __ATOMIC_RELAXED); }
inline void or_shared(std::uint64_t& w, std::uint64_t bits) { __atomic_fetch_or(&w, bits, __ATOMIC_RELAXED); }

// When a level of the exact search is held as a bit set: when that takes at most twice the
// memory of its keys (and fits), whenever it fits, or never.
enum class DenseLevels { when_small, when_fits, never };

// A board splits into a low part (its first 18 holes) and a high part (the other 19). The
// boards of a level are grouped by the peg count and position class of their low part (which
// fix the high part's, since both add up); within a group, a board's number is its low part's
// place among the group's low parts times the number of high parts, plus its high part's place.
// So numbering takes two table lookups, and boards of one low part lie side by side, as do
// the children one kind of jump makes of them.
class DenseIndex {
public:
    static constexpr int low_holes = 18;
    static constexpr int high_holes = hole_count - low_holes;

    DenseIndex(int pegs, int position_class);

    // The memory the tables of the parts take, made once when the first index is.
    static constexpr std::size_t table_bytes = (std::size_t{2} << low_holes) * sizeof(std::uint32_t) +
                                               (std::size_t{2} << high_holes) * sizeof(std::uint32_t);

    int pegs() const { return pegs_; }
    int position_class() const { return class_; }
    std::uint64_t size() const { return size_; }

    // The number of board b, which must have the index's peg count and class.
    std::uint64_t rank(Bits b) const {
        const std::uint32_t low = low_info_[b & low_mask], high = high_info_[(b >> low_holes) & high_mask];
        const Group& g = groups_[low >> place_bits];
        if ((high >> place_bits) != g.high_kind) throw std::logic_error("a board of another level");
        return g.first + std::uint64_t{low & place_mask} * g.high_count + (high & place_mask);
    }

    // Asks for the table entries that rank() will read for these boards.
    void prefetch(const Bits* keys, std::size_t n) const {
        for (std::size_t i = 0; i < n; ++i) {
            __builtin_prefetch(&low_info_[keys[i] & low_mask]);
            __builtin_prefetch(&high_info_[(keys[i] >> low_holes) & high_mask]);
        }
    }

    // A run of numbers that share one low part: first .. first + length - 1 are the boards
    // `low | highs[k] << low_holes`.
    struct Row {
        std::uint64_t first;
        std::uint32_t length;
        Bits low;
        const std::uint32_t* highs;
        std::uint32_t high_kind;  // the high parts' peg count * 16 + class
    };
    // The row of the boards with low part `low` (length 0: the index has none).
    Row row_of(Bits low) const {
        const std::uint32_t info = low_info_[low];
        const Group& g = groups_[info >> place_bits];
        return {g.first + std::uint64_t{info & place_mask} * g.high_count, g.high_count, low, g.highs, g.high_kind};
    }
    // A high part's place among those of its kind (in a row's highs).
    static std::uint32_t place_of_high(Bits high);
    static constexpr std::uint32_t high_parts = std::uint32_t{1} << high_holes;
    // The rows in pieces of about `bits` numbers each, in order, for threads to take one at a time.
    struct Piece {
        std::uint32_t group;
        std::uint32_t first_row, last_row;
    };
    std::vector<Piece> pieces(std::uint64_t bits) const;
    template <class F>
    void for_each_row(const Piece& piece, F&& f) const {
        const Group& g = groups_[piece.group];
        for (std::uint32_t r = piece.first_row; r < piece.last_row; ++r)
            f(Row{g.first + std::uint64_t{r} * g.high_count, g.high_count, g.lows[r], g.highs, g.high_kind});
    }

private:
    static constexpr int place_bits = 20;
    static constexpr std::uint32_t place_mask = (1u << place_bits) - 1;
    static constexpr Bits low_mask = (Bits{1} << low_holes) - 1;
    static constexpr Bits high_mask = (Bits{1} << high_holes) - 1;
    // Each part's pattern -> its place among the patterns of its kind, and the kind above it.
    const std::uint32_t* low_info_;
    const std::uint32_t* high_info_;

    // Groups are indexed by the low part's kind: its peg count * 16 + its class.
    struct Group {
        std::uint64_t first = 0;
        std::uint32_t low_count = 0, high_count = 0;
        std::uint32_t high_kind = ~0u;  // the kind the high part must be of
        const std::uint32_t* lows = nullptr;
        const std::uint32_t* highs = nullptr;
    };
    int pegs_, class_;
    std::uint64_t size_ = 0;
    std::array<Group, (low_holes + 1) * 16> groups_{};
};

// A level held as a bit set over a DenseIndex. Bits are set by many threads at once.
class DenseSet {
public:
    // The memory is mapped whole before it is used, shared out among `threads`: threads that
    // each took their first touches of it a page at a time would wait on each other in the
    // system (see SlotMemory).
    explicit DenseSet(const DenseIndex& index, std::size_t threads = 1);
    const DenseIndex& index() const { return index_; }
    std::size_t bytes() const { return words_count_ * sizeof(std::uint64_t); }

    static std::size_t bytes_for(const DenseIndex& index) { return (index.size() + 63) / 64 * sizeof(std::uint64_t); }

    bool test(std::uint64_t n) const { return (word(n) >> (n & 63)) & 1; }
    // The words of the set, with one more word of zeros after them, so that 64 bits from any
    // number on can be read as two words.
    const std::uint64_t* words() const { return &(*words_)[0]; }
    std::uint64_t* words() { return &(*words_)[0]; }
    bool contains(Bits key) const { return test(index_.rank(key)); }
    std::uint64_t word(std::uint64_t n) const { return (*words_)[n >> 6]; }

    // Sets the bits of up to `batch` keys. Their numbers are all worked out and their words
    // asked for before any is read, so that the waits on memory overlap; most children are
    // found more than once, so a plain read spares most of the locked writes.
    static constexpr std::size_t batch = 256;
    void insert(const Bits* keys, std::size_t n) {
        std::array<std::uint64_t, batch> at;
        index_.prefetch(keys, n);
        for (std::size_t i = 0; i < n; ++i) {
            at[i] = index_.rank(keys[i]);
            __builtin_prefetch(&(*words_)[at[i] >> 6], 1);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << (at[i] & 63);
            std::uint64_t& w = (*words_)[at[i] >> 6];
            if (!(load_shared(w) & bit)) or_shared(w, bit);
        }
    }
    // The first of `n` keys in the set, or n when none is.
    std::size_t find_any(const Bits* keys, std::size_t n) const {
        std::array<std::uint64_t, batch> at;
        index_.prefetch(keys, n);
        for (std::size_t i = 0; i < n; ++i) {
            at[i] = index_.rank(keys[i]);
            __builtin_prefetch(&(*words_)[at[i] >> 6]);
        }
        for (std::size_t i = 0; i < n; ++i)
            if (test(at[i])) return i;
        return n;
    }

    // Clears the bit of board b; many threads may clear and read bits at once.
    void erase(Bits b) {
        const std::uint64_t n = index_.rank(b);
        __atomic_fetch_and(&(*words_)[n >> 6], ~(std::uint64_t{1} << (n & 63)), __ATOMIC_RELAXED);
    }

    // Counts the bits set (once the building threads are done).
    std::size_t count(std::size_t threads) const;

    // Calls f(key) for every board of the row that is in the set; `shared`: while other threads
    // set bits of it.
    template <bool shared = false, class F>
    void for_each_in(const DenseIndex::Row& row, F&& f) const {
        std::uint64_t n = row.first;
        const std::uint64_t end = row.first + row.length;
        while (n < end) {
            std::uint64_t w = (shared ? load_shared((*words_)[n >> 6]) : word(n)) >> (n & 63);
            const std::uint64_t span = std::min<std::uint64_t>(64 - (n & 63), end - n);
            if (span < 64) w &= (std::uint64_t{1} << span) - 1;
            for (; w; w &= w - 1) {
                const std::uint64_t at = n + static_cast<std::uint64_t>(std::countr_zero(w)) - row.first;
                f(row.low | Bits{row.highs[at]} << DenseIndex::low_holes);
            }
            n += span;
        }
    }

private:
    DenseIndex index_;
    std::size_t words_count_;
    std::unique_ptr<SlotMemory> words_;
};

// The numbers of a bit set that has few of them, kept compact for lookups only: the numbers
// are cut into blocks of 2^8 or 2^16 (whichever takes less memory), and each block is the
// sorted run of its numbers' low 8 or 16 bits. So a level of one board in 50 takes about a
// sixth of its bit set, a third of its keys, and is made from the set in one pass.
class ThinSet {
public:
    // Made from the words of `set`, which holds `count` numbers, on `threads` threads; checks
    // the stop flag and `cancel`.
    ThinSet(const DenseSet& set, std::size_t count, std::size_t threads, const std::atomic<bool>* cancel = nullptr);
    // What one of `count` numbers over `index` would take.
    static std::size_t bytes_for(const DenseIndex& index, std::size_t count);
    std::size_t size() const { return count_; }
    std::size_t bytes() const {
        return starts_.capacity() * sizeof(std::uint32_t) + places8_.capacity() +
               places16_.capacity() * sizeof(std::uint16_t);
    }
    bool contains(Bits key) const;

private:
    static int block_bits_for(const DenseIndex& index, std::size_t count);
    static std::size_t bytes_with(const DenseIndex& index, std::size_t count, int block_bits);
    DenseIndex index_;
    int block_bits_;
    std::vector<std::uint32_t> starts_;     // block b's numbers: places starts_[b] .. starts_[b + 1] - 1
    std::vector<std::uint8_t> places8_;     // the low parts, block by block, with blocks of 2^8
    std::vector<std::uint16_t> places16_;   // or with blocks of 2^16
    std::size_t count_ = 0;
};

}  // namespace solve
