// The key queue.
#include "pc/keyboard.h"

namespace pc {

std::optional<Key> KeyQueue::pop() {
    if (keys_.empty()) return std::nullopt;
    Key k = keys_.front();
    keys_.pop_front();
    return k;
}

}  // namespace pc
