// SPDX-License-Identifier: MIT
// Fuzzes the number format over single bit patterns against a reference built on
// the C library's exact %.*e conversion.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "oil/numbers.h"

namespace {

// The value is held as digits times ten to the power p, and the branches below only choose where
// to put the point. Zero of either sign gets a leading space, not a minus.
std::string reference_format(double x) {
    std::string text = std::signbit(x) && x != 0 ? "-" : " ";
    const double a = std::fabs(x);
    std::string digits;
    int p = 0;
    char buf[64];
    if (a == std::floor(a) && a < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", a);
        digits = buf;
    } else {
        std::snprintf(buf, sizeof buf, "%.14e", a);  // d.dddddddddddddde+XX, correctly rounded
        digits = std::string(1, buf[0]) + std::string(buf + 2, 14);
        // Taking the point out of the 15 digits lowers the exponent by 14: 0.5 gives
        // 500000000000000 with p = -15.
        p = std::atoi(std::strchr(buf, 'e') + 1) - 14;
    }
    const int n = static_cast<int>(digits.size());
    std::string body;
    // 2^50 has p = 1 and 16 places, so it prints as 1125899906842620, its last digit lost to
    // rounding.
    if (p >= 0 && n + p <= 16) {
        body = digits + std::string(static_cast<std::size_t>(p), '0');
    } else if (p < 0 && -p <= 16) {
        const int f = -p;
        // No zero goes before the point: 0.5 has n = f = 15 and ends as .5 once trimmed.
        body = n > f ? digits.substr(0, n - f) + "." + digits.substr(n - f)
                     : "." + std::string(static_cast<std::size_t>(f - n), '0') + digits;
    } else {
        // The power of the first digit: 2^-10 has p = -18, so e = -4 and the result is
        // 9.765625E-004.
        const int e = n - 1 + p;
        std::snprintf(buf, sizeof buf, "E%c%03d", e < 0 ? '-' : '+', std::abs(e));
        body = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "");
        std::string exponent = buf;
        if (body.find('.') != std::string::npos) {
            while (body.back() == '0') body.pop_back();
            if (body.back() == '.') body.pop_back();
        }
        return text + body + exponent + " ";
    }
    // Without a point the zeros are significant, so 100 must keep them.
    if (body.find('.') != std::string::npos) {
        while (body.back() == '0') body.pop_back();
        if (body.back() == '.') body.pop_back();
    }
    return text + body + " ";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::uint32_t bits;
    // Copying the bytes reaches every float pattern, including subnormals, infinities and NaNs;
    // input past the fourth byte is ignored.
    std::memcpy(&bits, data, 4);
    float f;
    std::memcpy(&f, &bits, 4);
    if (!std::isfinite(f)) {
        try {
            oil::format_number(f);
        } catch (const oil::RuntimeError&) {
            return 0;
        }
        std::abort();  // a non-finite value must be refused
    }
    const std::string got = oil::format_number(f);
    const std::string want = reference_format(f);
    if (got != want) {
        std::fprintf(stderr, "bits %08x: got '%s' want '%s'\n", bits, got.c_str(), want.c_str());
        std::abort();
    }
    return 0;
}
