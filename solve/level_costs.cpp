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
constexpr std::size_t latest = 5;
constexpr double least_slope = 0.2;
// A dense parent costs about this share of a sparse one (its children are set, not sorted).
constexpr double dense_over_sparse = 0.3;

}  // namespace

double level_work(double parents, bool dense_parents, double child_boards) {
    return parents + (dense_parents ? child_boards * child_board_work : 0);
}

void LevelCosts::add(LevelKind kind, double work, double seconds) {
    if (work >= least_work) made_[kind.backward][kind.dense_parents].push_back({work, seconds});
}

namespace {

// The latest large levels of `made`, from the last back.
void take_latest(const std::vector<LevelCosts::Made>& made, std::vector<LevelCosts::Made>& taken) {
    double largest = 0;
    for (const LevelCosts::Made& m : made) largest = std::max(largest, m.work);
    std::size_t n = 0;
    for (auto m = made.rbegin(); m != made.rend() && n < latest; ++m)
        if (m->work >= largest * share_of_largest) {
            taken.push_back(*m);
            ++n;
        }
}

}  // namespace

LevelCosts::Rate LevelCosts::rate(const std::vector<Made>& taken) {
    if (taken.empty()) return {-1, 0};
    // A straight line through them: each level also costs some time of its own, whatever its
    // size (its bit sets mapped and given back, its threads started), so that the time a unit
    // falls as levels widen. Its slope is kept between a fifth of the mean rate and all of it,
    // so that a level costs at least nothing and no noise makes work free.
    double work = 0, seconds = 0;
    for (const Made& m : taken) {
        work += m.work;
        seconds += m.seconds;
    }
    const double n = static_cast<double>(taken.size()), mean_work = work / n, mean_seconds = seconds / n;
    double spread = 0, together = 0;
    for (const Made& m : taken) {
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
    std::vector<Made> taken;
    take_latest(made_[backward][dense_parents], taken);
    if (taken.size() < 2) {
        taken.clear();
        for (const auto& side : made_) take_latest(side[dense_parents], taken);
    }
    if (taken.empty()) return -1;
    // One level alone: the time grows as the work to the power 0.6, between most of it being
    // the level's own and all of it being its work's (both seen on the hardest losses).
    if (taken.size() == 1) return taken.front().seconds * std::pow(work / taken.front().work, 0.6);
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
