// SPDX-License-Identifier: MIT
// The game's numbers: 16-bit integers, singles, the run-time error they raise,
// the number-to-text format and the random generator.
#pragma once

#include <cstdint>
#include <string>

namespace oil {

// Run-time error numbers, as classic BASIC numbers them.
inline constexpr int bad_argument_error = 5;      // "Illegal function call"
inline constexpr int overflow_error = 6;          // "Overflow"
inline constexpr int division_by_zero_error = 11; // "Division by zero"

// Thrown by any operation that cannot go on; the program's top level reports it
// and ends (see run_program in oil/console.h). position says where it happened.
struct RuntimeError {
    int number = bad_argument_error;
    int position = 0;
};

// Storing an expression (evaluated in double) into a 16-bit integer: nearest
// whole number, ties to even; outside -32768..32767 is an overflow error.
std::int16_t to_int(double x);
// Storing into a single: rounded to IEEE binary32; beyond its range, an overflow error.
float to_single(double x);
// a / b, with the division-by-zero error for b == 0.
double divide(double a, double b);

// The text print_number shows for x: a sign character ("-" or a blank), the
// digits (whole values below 10^15 exactly, others rounded to 15 significant
// digits from the exact binary value), fixed or scientific layout, trailing
// fraction zeros removed, one blank after. A single or an integer widens to
// double exactly, so pass stored values. A non-finite x is an overflow error.
std::string format_number(double x);

// The linear congruential generator behind rnd.
class RandomGenerator {
public:
    // The 32 bits of value's single-precision representation become the state.
    void seed(float value);
    // One draw in [0, 1); never 1.
    double next();
    std::uint32_t state() const { return state_; }

private:
    std::uint32_t state_ = 0;
};

}  // namespace oil
