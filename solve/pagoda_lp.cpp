// SPDX-License-Identifier: MIT
// The separating pagoda function as the dual of a phase-one simplex over the board's 92 jumps.
#include "solve/pagoda_lp.h"

#include <cmath>
#include <vector>

namespace solve {

bool is_pagoda(const PagodaWeights& w) {
    for (const Jump& j : geometry().jumps)
        if (w[static_cast<std::size_t>(j.from)] + w[static_cast<std::size_t>(j.over)] <
            w[static_cast<std::size_t>(j.to)])
            return false;
    return true;
}

int pagoda_sum(const PagodaWeights& w, Bits b) {
    int s = 0;
    for (; b; b &= b - 1) s += w[static_cast<std::size_t>(std::countr_zero(b))];
    return s;
}

namespace {

constexpr double eps = 1e-9;

// The weights as integers when some denominator up to this many makes them so.
constexpr int most_denominator = 420;

std::optional<PagodaWeights> integral(const std::array<double, hole_count>& w) {
    double least = 0;
    for (double x : w)
        if (std::fabs(x) > 1e-7 && (least == 0 || std::fabs(x) < least)) least = std::fabs(x);
    if (least == 0) return std::nullopt;
    for (int d = 1; d <= most_denominator; ++d) {
        PagodaWeights out{};
        bool whole = true;
        for (std::size_t i = 0; i < w.size() && whole; ++i) {
            const double x = w[i] / least * d;
            out[i] = static_cast<int>(std::lround(x));
            whole = std::fabs(x - out[i]) < 1e-6 && std::fabs(x) < 1e6;
        }
        if (whole) return out;
    }
    return std::nullopt;
}

}  // namespace

Separation separating_pagoda(Bits position, Bits target) {
    const std::vector<Jump>& jumps = geometry().jumps;
    const int rows = hole_count, n_jumps = static_cast<int>(jumps.size()), cols = n_jumps + rows;
    // The tableau: a row per hole (position - target = the jumps' sum, each row signed so that
    // its right side is not negative, plus an artificial variable a row), and below them the
    // reduced costs of the phase-one objective, the artificials' sum. The last column is the
    // right side.
    const int width = cols + 1;
    std::vector<double> t(static_cast<std::size_t>((rows + 1) * width), 0.0);
    auto at = [&](int r, int c) -> double& { return t[static_cast<std::size_t>(r * width + c)]; };
    std::array<int, hole_count> sign{};
    std::vector<int> basis(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const int d = static_cast<int>(position >> i & 1) - static_cast<int>(target >> i & 1);
        sign[static_cast<std::size_t>(i)] = d < 0 ? -1 : 1;
        at(i, cols) = std::abs(d);
        at(i, n_jumps + i) = 1;
        basis[static_cast<std::size_t>(i)] = n_jumps + i;
    }
    for (int j = 0; j < n_jumps; ++j) {
        const Jump& jump = jumps[static_cast<std::size_t>(j)];
        at(jump.from, j) += sign[static_cast<std::size_t>(jump.from)];
        at(jump.over, j) += sign[static_cast<std::size_t>(jump.over)];
        at(jump.to, j) -= sign[static_cast<std::size_t>(jump.to)];
    }
    for (int c = 0; c <= cols; ++c) {
        double sum = 0;
        for (int i = 0; i < rows; ++i) sum += at(i, c);
        at(rows, c) = (c >= n_jumps && c < cols ? 1.0 : 0.0) - sum;
    }
    // Bland's rule: the first column that lowers the objective, the first row of the least
    // ratio; it never cycles.
    for (;;) {
        int enter = -1;
        for (int c = 0; c < cols && enter < 0; ++c)
            if (at(rows, c) < -eps) enter = c;
        if (enter < 0) break;
        int leave = -1;
        double best = 0;
        for (int r = 0; r < rows; ++r) {
            if (at(r, enter) <= eps) continue;
            const double ratio = at(r, cols) / at(r, enter);
            if (leave < 0 || ratio < best - eps ||
                (ratio < best + eps && basis[static_cast<std::size_t>(r)] < basis[static_cast<std::size_t>(leave)])) {
                leave = r;
                best = ratio;
            }
        }
        if (leave < 0) break;  // the objective is bounded below by 0: cannot happen
        const double p = at(leave, enter);
        for (int c = 0; c <= cols; ++c) at(leave, c) /= p;
        for (int r = 0; r <= rows; ++r) {
            if (r == leave) continue;
            const double f = at(r, enter);
            if (f == 0) continue;
            for (int c = 0; c <= cols; ++c) at(r, c) -= f * at(leave, c);
        }
        basis[static_cast<std::size_t>(leave)] = enter;
    }
    Separation s;
    if (-at(rows, cols) < 1e-7) return s;  // the artificials are gone: the jumps' sum exists
    s.separable = true;
    // The dual of the signed rows is 1 less the artificials' reduced costs; unsigned and
    // negated, it is a pagoda function whose sum on the position falls short of the target's.
    std::array<double, hole_count> w{};
    for (int i = 0; i < rows; ++i)
        w[static_cast<std::size_t>(i)] = -sign[static_cast<std::size_t>(i)] * (1 - at(rows, n_jumps + i));
    if (auto weights = integral(w); weights && is_pagoda(*weights) &&
                                    pagoda_sum(*weights, position) < pagoda_sum(*weights, target))
        s.weights = weights;
    return s;
}

}  // namespace solve
