// Hash tables of board keys: an exact set for the endgame levels and a bounded table of dead positions.
#pragma once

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

// Zeroed memory from calloc: large blocks come straight from the system, already zero and
// only paid for when touched, so a big table that a short search hardly uses costs nothing.
struct FreeDeleter {
  void operator()(Bits* p) const { std::free(p); }
};
using SlotArray = std::unique_ptr<Bits[], FreeDeleter>;

inline SlotArray zeroed_slots(std::size_t n) {
  auto* p = static_cast<Bits*>(std::calloc(n, sizeof(Bits)));
  if (!p) throw std::bad_alloc();
  return SlotArray(p);
}

// An exact set that grows as needed (linear probing, at most half full).
class KeySet {
 public:
  explicit KeySet(std::size_t expected = 16) { rehash(expected * 2 < 16 ? 16 : expected * 2); }

  bool contains(Bits key) const {
    const Bits stored = key | used_mark;
    for (std::size_t i = hash_key(key) & mask_;; i = (i + 1) & mask_) {
      if (slots_[i] == stored) return true;
      if (slots_[i] == 0) return false;
    }
  }

  // Gives true when the key was new.
  bool insert(Bits key) {
    if ((size_ + 1) * 2 > capacity_) rehash(capacity_ * 2);
    const Bits stored = key | used_mark;
    for (std::size_t i = hash_key(key) & mask_;; i = (i + 1) & mask_) {
      if (slots_[i] == stored) return false;
      if (slots_[i] == 0) {
        slots_[i] = stored;
        ++size_;
        return true;
      }
    }
  }

  std::size_t size() const { return size_; }

  template <class F>
  void for_each(F&& f) const {
    for (std::size_t i = 0; i < capacity_; ++i)
      if (slots_[i]) f(slots_[i] & ~used_mark);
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
      if (old[i]) insert(old[i] & ~used_mark);
  }

  SlotArray slots_;
  std::size_t capacity_ = 0;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

// Positions proved dead, in a fixed amount of memory. Slots come in buckets of four; a full
// bucket gives up its entry with the fewest pegs, whose subtree is the cheapest to search again.
class DeadTable {
 public:
  explicit DeadTable(std::size_t entries) {
    std::size_t n = 4;
    while (n < entries) n *= 2;
    slots_ = zeroed_slots(n);
    bucket_mask_ = n / 4 - 1;
  }

  bool contains(Bits key) const {
    const Bits stored = key | used_mark;
    const Bits* b = &slots_[(hash_key(key) & bucket_mask_) * 4];
    return b[0] == stored || b[1] == stored || b[2] == stored || b[3] == stored;
  }

  void insert(Bits key) {
    Bits* b = &slots_[(hash_key(key) & bucket_mask_) * 4];
    int victim = 0;
    for (int k = 0; k < 4; ++k) {
      if (b[k] == 0) {
        victim = k;
        break;
      }
      if (peg_count(b[k] & ~used_mark) < peg_count(b[victim] & ~used_mark)) victim = k;
    }
    b[victim] = key | used_mark;
  }

 private:
  SlotArray slots_;
  std::size_t bucket_mask_ = 0;
};

}  // namespace solve
