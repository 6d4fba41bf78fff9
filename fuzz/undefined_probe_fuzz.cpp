// SPDX-License-Identifier: MIT
// A target with one planted fault of undefined behaviour (a signed overflow on the
// input "UB" and a byte), so that a check can see the fuzz build stop on it.
#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 3 && data[0] == 'U' && data[1] == 'B') {
        volatile int sum = INT_MAX;
        sum = sum + data[2];  // overflows for any byte but 0
        return sum == 0 ? 1 : 0;
    }
    return 0;
}
