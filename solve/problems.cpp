// Board tables of the built-in problems, written as hole numbers.
#include "solve/problems.h"

#include <initializer_list>

namespace solve {

namespace {

Bits holes(std::initializer_list<int> numbers) {
  Bits b = 0;
  for (int n : numbers) b |= hole_bit(n - 1);
  return b;
}

Bits all_but(std::initializer_list<int> numbers) { return all_holes & ~holes(numbers); }

}  // namespace

Bits standard_board() { return all_but({19}); }

const std::vector<Problem>& builtin_problems() {
  static const std::vector<Problem> problems = {
      {"Standard Tarnok", standard_board(), holes({19})},
      {"The Cross", holes({6, 12, 17, 18, 19, 20, 21, 26, 32}), holes({19})},
      {"Angles", all_but({23}), holes({15})},
      {"Corners", all_but({1, 3, 9, 15, 23, 29, 35, 37}), holes({19})},
      {"One way", standard_board(),
       all_but({5, 6, 7, 10, 11, 12, 13, 14, 24, 25, 26, 27, 28, 31, 32, 33})},
      {"Cardinal points", standard_board(), holes({1, 3, 4, 8, 9, 15, 19, 23, 29, 30, 34, 35, 37})},
      {"Letter E", standard_board(), holes({1, 2, 3, 5, 11, 18, 19, 20, 25, 31, 35, 36, 37})},
  };
  return problems;
}

}  // namespace solve
