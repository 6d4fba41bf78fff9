// SPDX-License-Identifier: MIT
// What a level of the exact search costs to make, learned from the levels made so far: the
// rates behind the progress line's time left.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace solve {

// The work of making a level from `parents`: a position a parent, and for parents held as a
// bit set, also the children's bit set, which is mapped and counted whole (measured on the
// hardest losses: a board of it costs about a fiftieth of a parent).
double level_work(double parents, bool dense_parents, double child_boards);

// Which levels cost alike: those of one side (the backward side's positions are the mirror
// problem's, with other numbers of jumps) from parents of one form.
struct LevelKind {
    bool backward = false;
    bool dense_parents = false;
};

// Seconds for the work of a level, for each kind apart: the forms differ several times over, and
// the machine's load shows in all.
class LevelCosts {
public:
    // A level made: its kind, its work and the seconds it took. Small levels, whose time is
    // mostly the threads' start, teach nothing and are passed over.
    void add(LevelKind kind, double work, double seconds);
    // What `work` of that kind would take, as the latest large levels of the kind went (with
    // the other side's while it has made fewer than two, those of the other form while no
    // level of its own form was made yet); below 0 before any level says.
    double seconds_for(LevelKind kind, double work) const;

    struct Made {
        double work, seconds;
    };
    // At most as many levels as a side can make, and of them the latest few of each side: held
    // in place, so that the estimate takes no memory from a search that may need all of it.
    static constexpr std::size_t most_levels = 40, latest = 5;
    struct Levels {
        std::array<Made, most_levels> made{};
        std::size_t count = 0;
    };
    struct Latest {
        std::array<Made, 2 * latest> made{};
        std::size_t count = 0;
    };

private:
    struct Rate {
        double per_work, per_level;  // per_work below 0: no level says
    };
    static Rate rate(const Latest& taken);
    double seconds_of_form(bool dense_parents, bool backward, double work) const;
    Levels made_[2][2];  // [backward][dense_parents]
};

}  // namespace solve
