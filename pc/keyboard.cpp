// SPDX-License-Identifier: MIT
// The key queue.
#include "pc/keyboard.h"

namespace pc {

bool KeyQueue::push(Key k) {
    // One of the 16 slots stays free: were it filled, tail_ would equal head_ and read as empty.
    if (full()) return false;
    ring_[tail_] = k;
    tail_ = (tail_ + 1) % ring_size;
    return true;
}

std::optional<Key> KeyQueue::pop() {
    if (empty()) return std::nullopt;
    const Key k = ring_[head_];
    head_ = (head_ + 1) % ring_size;
    return k;
}

}  // namespace pc
