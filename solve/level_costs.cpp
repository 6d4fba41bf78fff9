// SPDX-License-Identifier: MIT
// The cost of a level, learned as the levels are made.
#include "solve/level_costs.h"

#include <algorithm>
#include <cmath>

namespace solve {

namespace {

// A board of a dense level's children costs this share of a parent (mapping and counting).
constexpr double child_board_work = 1.0 / 50;
// Levels of fewer units than this are mostly the threads' start.
constexpr double least_work = 10000;
// Only levels of at least an eighth of the largest of their kind, and the last few of them:
// the cost a parent falls as levels widen.
constexpr double share_of_largest = 1.0 / 8;
constexpr double least_slope = 0.2;
// A dense parent costs about this share of a sparse one (its children are set, not sorted).
constexpr double dense_over_sparse = 0.3;

}  // namespace

double level_work(double parents, bool dense_parents, double child_boards) {
    return parents + (dense_parents ? child_boards * child_board_work : 0);
}

void LevelCosts::add(LevelKind kind, double work, double seconds) {
    Levels& levels = made_[kind.backward][kind.dense_parents];
    if (work >= least_work && levels.count < most_levels) levels.made[levels.count++] = {work, seconds};
}

namespace {

// The latest large levels of `levels`, from the last back, after those `taken` holds.
void take_latest(const LevelCosts::Levels& levels, LevelCosts::Latest& taken) {
    double largest = 0;
    for (std::size_t k = 0; k < levels.count; ++k) largest = std::max(largest, levels.made[k].work);
    for (std::size_t k = levels.count, n = 0; k > 0 && n < LevelCosts::latest; --k)
        if (levels.made[k - 1].work >= largest * share_of_largest) {
            taken.made[taken.count++] = levels.made[k - 1];
            ++n;
        }
}

}  // namespace

LevelCosts::Rate LevelCosts::rate(const Latest& taken) {
    if (taken.count == 0) return {-1, 0};
    // A straight line through them: each level also costs some time of its own, whatever its
    // size (its bit sets mapped and given back, its threads started), so that the time a unit
    // falls as levels widen. Its slope is kept between a fifth of the mean rate and all of it,
    // so that a level costs at least nothing and no noise makes work free.
    double work = 0, seconds = 0;
    for (std::size_t k = 0; k < taken.count; ++k) {
        work += taken.made[k].work;
        seconds += taken.made[k].seconds;
    }
    const double n = static_cast<double>(taken.count), mean_work = work / n, mean_seconds = seconds / n;
    double spread = 0, together = 0;
    for (std::size_t k = 0; k < taken.count; ++k) {
        const Made& m = taken.made[k];
        spread += (m.work - mean_work) * (m.work - mean_work);
        together += (m.work - mean_work) * (m.seconds - mean_seconds);
    }
    const double mean_rate = mean_seconds / mean_work;
    const double slope = spread > 0 ? std::clamp(together / spread, mean_rate * least_slope, mean_rate) : mean_rate;
    return {slope, mean_seconds - slope * mean_work};
}

double LevelCosts::seconds_of_form(bool dense_parents, bool backward, double work) const {
    // A side's own levels once it has two (one cannot tell a level's own time from its work's);
    // before that, both sides' together.
    Latest taken;
    take_latest(made_[backward][dense_parents], taken);
    if (taken.count < 2) {
        taken.count = 0;
        for (const auto& side : made_) take_latest(side[dense_parents], taken);
    }
    if (taken.count == 0) return -1;
    // One level alone: the time grows as the work to the power 0.6, between most of it being
    // the level's own and all of it being its work's (both seen on the hardest losses).
    if (taken.count == 1) return taken.made[0].seconds * std::pow(work / taken.made[0].work, 0.6);
    const Rate r = rate(taken);
    return r.per_level + r.per_work * work;
}

double LevelCosts::seconds_for(LevelKind kind, double work) const {
    const double own = seconds_of_form(kind.dense_parents, kind.backward, work);
    if (own >= 0) return own;
    const double other = seconds_of_form(!kind.dense_parents, kind.backward, work);
    if (other < 0) return -1;
    return kind.dense_parents ? other * dense_over_sparse : other / dense_over_sparse;
}

}  // namespace solve
