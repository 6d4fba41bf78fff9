// SPDX-License-Identifier: MIT
// Storing into integers and singles, the number-to-text format, and rnd.
#include "oil/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace oil {

std::int16_t to_int(double x) {
    // nearbyint rounds ties to even in the default rounding mode.
    const double r = std::nearbyint(x);
    if (!(r >= -32768.0 && r <= 32767.0)) throw RuntimeError{overflow_error};
    return static_cast<std::int16_t>(r);
}

float to_single(double x) {
    if (std::isnan(x)) throw RuntimeError{overflow_error};
    const float f = static_cast<float>(x);
    if (std::isinf(f)) throw RuntimeError{overflow_error};
    return f;
}

double divide(double a, double b) {
    if (b == 0.0) throw RuntimeError{division_by_zero_error};
    return a / b;
}

namespace {

constexpr int significant_digits = 15;
constexpr int longest_fixed = 16;  // digits and zeros a fixed layout may show

// Zeros at the end of the fraction are dropped, and the point when nothing is
// left after it; an exponent part stays where it is.
void trim_fraction(std::string& text) {
    const auto point = text.find('.');
    if (point == std::string::npos) return;
    auto frac_end = text.find('E', point);
    if (frac_end == std::string::npos) frac_end = text.size();
    auto keep = frac_end;
    while (keep > point + 1 && text[keep - 1] == '0') --keep;
    if (keep == point + 1) keep = point;
    text.erase(keep, frac_end - keep);
}

}  // namespace

std::string format_number(double x) {
    if (!std::isfinite(x)) throw RuntimeError{overflow_error};
    std::string text(1, x < 0 ? '-' : ' ');
    const double a = std::fabs(x);

    std::string digits;  // D
    int p = 0;           // |x| ~ D * 10^p
    if (a < 1e15 && a == std::floor(a)) {
        digits = std::to_string(static_cast<std::uint64_t>(a));
    } else {
        // printf's %e gives the correctly rounded (ties to even) digits of the exact
        // binary value, so there is no double rounding (and, unlike to_chars for
        // floating point, every C++ library the games are built with has it).
        char buf[64];
        const int len = std::snprintf(buf, sizeof buf, "%.*e", significant_digits - 1, a);
        const std::string sci(buf, static_cast<std::size_t>(len));  // d.dddddddddddddde[+-]xx
        const auto e = sci.find('e');
        digits = sci.substr(0, 1) + sci.substr(2, e - 2);
        p = std::atoi(sci.c_str() + e + 1) - (significant_digits - 1);
    }
    const int n = static_cast<int>(digits.size());

    if (p >= 0 && n + p <= longest_fixed) {
        text += digits;
        text.append(static_cast<std::size_t>(p), '0');
    } else if (p < 0 && -p <= longest_fixed) {
        const int f = -p;
        if (n > f) {
            text += digits.substr(0, n - f);
            text += '.';
            text += digits.substr(n - f);
        } else {
            text += '.';
            text.append(static_cast<std::size_t>(f - n), '0');
            text += digits;
        }
    } else {
        text += digits[0];
        if (n > 1) {
            text += '.';
            text += digits.substr(1);
        }
        const int exponent = n - 1 + p;
        text += exponent < 0 ? "E-" : "E+";
        const std::string e = std::to_string(std::abs(exponent));
        text.append(e.size() < 3 ? 3 - e.size() : 0, '0');
        text += e;
    }
    trim_fraction(text);
    text += ' ';
    return text;
}

void RandomGenerator::seed(float value) {
    static_assert(sizeof value == sizeof state_);
    std::memcpy(&state_, &value, sizeof state_);  // the float's bits, as std::bit_cast would
}

double RandomGenerator::next() {
    state_ = state_ * 134775813u + 1u;  // unsigned arithmetic wraps mod 2^32
    return std::ldexp(static_cast<double>(state_ >> 1), -31);
}

}  // namespace oil
