// SPDX-License-Identifier: MIT
// The string operations of the game.
#include "oil/string_ops.h"

#include <algorithm>
#include <cstdlib>

#include "oil/numbers.h"

namespace oil {

std::string upper_case(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string spaces(int n) {
    if (n < 0) throw RuntimeError{bad_argument_error};
    return std::string(static_cast<std::size_t>(n), ' ');
}

std::string left_part(const std::string& s, int n) {
    // substr already clamps a count beyond the end, so only a negative n needs a test: cast to
    // size_t it would become huge and return the whole string.
    if (n < 0) throw RuntimeError{bad_argument_error};
    return s.substr(0, static_cast<std::size_t>(n));
}

std::string right_part(const std::string& s, int n) {
    if (n < 0) throw RuntimeError{bad_argument_error};
    // Without this clamp, an n above the length would make s.size() - k wrap around and substr
    // throw std::out_of_range.
    const auto k = std::min(s.size(), static_cast<std::size_t>(n));
    return s.substr(s.size() - k);
}

int code_of(const std::string& s) {
    if (s.empty()) throw RuntimeError{bad_argument_error};
    // Where char is signed, bytes from 128 up would come out negative without this cast.
    return static_cast<unsigned char>(s[0]);
}

std::string character_of(int code) {
    if (code < 0 || code > 255) throw RuntimeError{bad_argument_error};
    return std::string(1, static_cast<char>(code));
}

double number_of(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
    auto digit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };

    // Take the longest prefix that is a number, then let strtod convert it
    // (correctly rounded); D as the exponent letter is written as E for it.
    std::string number;
    std::size_t k = i;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) number += s[k++];
    bool any_digit = false;
    while (digit(k)) number += s[k++], any_digit = true;
    if (k < s.size() && s[k] == '.') {
        number += s[k++];
        while (digit(k)) number += s[k++], any_digit = true;
    }
    // A sign or a point alone is no number: "-" and "." give 0, while "5." and ".5" both count,
    // since a digit on either side of the point is enough.
    if (!any_digit) return 0.0;
    if (k < s.size() && (s[k] == 'E' || s[k] == 'e' || s[k] == 'D' || s[k] == 'd')) {
        // The exponent is built apart with its own index and joined only once it has a digit, so
        // "7E" and "7E+" stay 7 while "7D2" becomes "7e2", 700.
        std::size_t m = k + 1;
        std::string exponent = "e";
        if (m < s.size() && (s[m] == '+' || s[m] == '-')) exponent += s[m++];
        if (digit(m)) {
            while (digit(m)) exponent += s[m++];
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

int length_of(const std::string& s) { return static_cast<int>(s.size()); }

}  // namespace oil
