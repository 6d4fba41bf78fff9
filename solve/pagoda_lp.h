// SPDX-License-Identifier: MIT
// Weighted pagoda functions: a small linear program that finds one separating a position from
// a target, or shows that none exists, and the checks of integer weights.
#pragma once

#include <array>
#include <optional>

#include "solve/board_bits.h"

namespace solve {

// Weights on the holes such that w(from) + w(over) >= w(to) for every jump: no jump raises the
// sum of the weights of the holes with pegs, so a position whose sum is below a target's can
// never be played to it.
using PagodaWeights = std::array<int, hole_count>;

bool is_pagoda(const PagodaWeights& w);
int pagoda_sum(const PagodaWeights& w, Bits b);

// A pagoda function whose sum on `position` is below its sum on `target`, or nothing when no
// weighted pagoda function has one. Its limit is exact: none exists exactly when position -
// target is a sum of jumps (each taking pegs from `from` and `over` and adding one in `to`)
// with real, non-negative counts, which the program decides by the simplex method. The
// weights found are made integers where a small common denominator allows; nothing is
// returned where none does, so a found function is always checked to be a pagoda and to
// separate the two.
struct Separation {
    bool separable = false;
    std::optional<PagodaWeights> weights;  // when separable and made integral
};
Separation separating_pagoda(Bits position, Bits target);

}  // namespace solve
