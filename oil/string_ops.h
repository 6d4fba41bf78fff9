// SPDX-License-Identifier: MIT
// The string operations of the game: case, blanks, parts, codes and numbers.
#pragma once

#include <string>

namespace oil {

// Strings are byte strings (code page 437). Equality and order are the ones of
// std::string: byte-wise over the shorter length (bytes as unsigned), then the
// shorter string is the smaller.

// a to z become A to Z; every other byte stays.
std::string upper_case(std::string s);
// n blanks; a negative n is a bad argument.
std::string spaces(int n);
// The first / last min(n, length) characters; a negative n is a bad argument.
std::string left_part(const std::string& s, int n);
std::string right_part(const std::string& s, int n);
// The code (0 to 255) of the first character; an empty string is a bad argument.
int code_of(const std::string& s);
// The one-character string with that code; outside 0 to 255 is a bad argument.
std::string character_of(int code);
// After leading blanks (space, tab, line feed), the number written at the start
// of s (sign, digits, point, exponent with E or D); 0 when there is none. A
// number too large for a double gives an infinity, which compares above any limit.
double number_of(const std::string& s);
int length_of(const std::string& s);

}  // namespace oil
