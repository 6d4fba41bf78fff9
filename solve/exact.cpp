// SPDX-License-Identifier: MIT
// Two searches, level by level: forward from the board, and backward from the endgame as the
// mirror problem of the complements (a jump on the complements undoes the same jump on the
// boards). Whichever side has the smaller next level grows, until both stand at the same
// number of pegs; the board can be won exactly when the two levels share a position. Both
// sides key positions under one group of symmetries that fixes the board or the endgame, and
// prune with pagoda sets against the other end. The win's jumps come back one level at a time.
#include "solve/exact.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>

#include "solve/level_costs.h"
#include "solve/level_forms.h"

namespace solve {

namespace {

constexpr std::size_t most_pagodas = 16;

struct Side {
    Side(Bits first, Bits toward, Reduction r) : from(first), reduction(std::move(r)), weighted(toward, reduction) {}
    Bits from = 0;  // this side's own first board
    Reduction reduction;
    WeightedPagodas weighted;  // the side's own weighted pagoda functions, learned as it grows
    std::vector<Level> levels;
    double growth = 4;  // the last level's size over the one before, to guess the next
    int pegs() const { return peg_count(from) - static_cast<int>(levels.size()) + 1; }
    std::size_t next_guess() const {
        return static_cast<std::size_t>(static_cast<double>(levels.back().size()) * growth);
    }
    std::size_t bytes() const {
        std::size_t n = 0;
        for (const Level& l : levels) n += l.bytes();
        return n;
    }
};

}  // namespace

Reduction side_reduction(Bits from, Bits toward, const std::vector<int>& group, bool mirror) {
    Reduction reduction;
    reduction.group = group;
    reduction.complement_keys = mirror;
    // When the group moves `toward`, a key stands for positions some of which may reach it
    // while others may not: it stays when any of them passes.
    reduction.any_image =
        !std::all_of(group.begin(), group.end(), [&](int g) { return geometry().transform(g, toward) == toward; });
    std::vector<Bits> sets;
    for (Bits p : geometry().pagodas)
        if (peg_count(toward & p) > 0) sets.push_back(p);
    // The tightest first: those where the first board has the least to spare.
    auto spare = [&](Bits p) { return peg_count(from & p) - peg_count(toward & p); };
    std::stable_sort(sets.begin(), sets.end(), [&](Bits a, Bits b) { return spare(a) < spare(b); });
    if (sets.size() > most_pagodas) sets.resize(most_pagodas);
    for (Bits p : sets) {
        reduction.pagodas.push_back(p);
        reduction.need.push_back(peg_count(toward & p));
    }
    return reduction;
}

namespace {

// A side from `from` that keeps only positions that could still come to `toward`.
Side make_side(Bits from, Bits toward, const std::vector<int>& group, bool mirror) {
    Side side(from, toward, side_reduction(from, toward, group, mirror));
    side.levels.push_back(Level::of(key_for(from, side.reduction)));
    return side;
}

// From board b back to the first board: the jumps in the order they are played, and the first
// board as the walk found it (an image of the true one). The key of b lies on the side's last
// level, or with `beyond` on the level after it, which was never kept.
std::vector<Jump> walk_back(const Side& side, Bits b, bool beyond, Bits& first_board) {
    const std::vector<Jump>& jumps = geometry().jumps;
    std::vector<Jump> path;
    for (std::size_t k = side.levels.size() - (beyond ? 0 : 1); k > 0; --k) {
        bool stepped = false;
        for (const Jump& j : jumps) {
            if (!can_unjump(b, j)) continue;
            const Bits a = b ^ j.mask;
            if (side.levels[k - 1].contains(key_for(a, side.reduction))) {
                path.push_back(j);
                b = a;
                stepped = true;
                break;
            }
        }
        if (!stepped) throw std::logic_error("a kept position has no parent on the level before");
    }
    std::reverse(path.begin(), path.end());
    first_board = b;
    return path;
}

// A probe is taken again each time the next level's guess has grown this many times since the
// last one: the later probes meet a wider level on the other side, and their costs add up to
// little more than the last one's.
constexpr double probe_growth = 4;
// A probe's levels hold at most this share of the level the side would grow next, and at most
// `probe_most_positions`: a loss pays about a per cent of its work for all its probes.
constexpr std::size_t probe_share = 256;
constexpr std::size_t probe_most_positions = std::size_t{1} << 16;
// Positions of a probe's level a thread: a small level is made quicker by few threads than by
// many, each with its buffers for every slice.
constexpr std::size_t probe_positions_a_thread = std::size_t{1} << 15;

// Once the levels hold 4 million positions (a few hundredths of a hard search's work), the
// projection of the rest has come within 2 times of what the search takes, from 16 million
// within 1.65 times and from 64 million within 1.35 (measured on the hardest losses known,
// whose thin levels take memory in step with the positions the projection overrates): a
// search projected past its cap by more than that is refused then, not once its levels have
// grown to the cap.
bool firmly_over(std::size_t made, double projected_bytes, std::size_t usable_bytes) {
    const double usable = static_cast<double>(usable_bytes);
    if (made >= std::size_t{64} << 20) return projected_bytes > usable * 1.4;
    if (made >= std::size_t{16} << 20) return projected_bytes > usable * 1.8;
    if (made >= std::size_t{4} << 20) return projected_bytes > usable * 2.2;
    return false;
}

// A win usually passes through many positions of each level, so a few of them, followed all
// the way to the other side, often find one long before the levels in between are built
// whole. A probe takes a sample of the side's last level, grows it `gap` - 1 levels, each
// thinned to at most `most` positions, and looks their last one's children up in `other`.
// The sample and the thinned levels are picked by a hash of the keys, so they spread over the
// true levels and are subsets of them: a win's jumps come back through them. Finding nothing
// proves nothing, and the search goes on.
bool probe(const Side& side, const Level& other, int gap, std::size_t most, ExpandOptions options, MemoryBudget& budget,
           std::vector<Level>& levels, Bits& meeting) {
    const Level& last = side.levels.back();
    Level sample = sample_of(last, most, options.threads);
    options.threads = std::clamp<std::size_t>(most / probe_positions_a_thread, 1, options.threads);
    options.kept_bytes += last.bytes();
    levels.clear();
    levels.reserve(static_cast<std::size_t>(gap));
    Level* from = &sample;
    for (int k = 1; k < gap; ++k) {
        Level next = expand(*from, side.reduction, options, budget);
        if (next.size() > most) next = sample_of(next, most, options.threads);
        if (next.size() == 0) return false;
        options.kept_bytes += next.bytes();
        levels.push_back(std::move(next));
        from = &levels.back();
    }
    return meets(*from, side.reduction, options, budget, other, meeting);
}

}  // namespace

ExactResult exact_search(Bits start, Bits end, const ExactOptions& options, const ExactProgressFn& progress) {
    start &= all_holes;
    end &= all_holes;
    // Keys under symmetries that fix one of the two ends keep both sides exact (see below).
    const std::vector<int> fix_start = stabilizer(start), fix_end = stabilizer(end);
    const std::vector<int>& group = fix_start.size() >= fix_end.size() ? fix_start : fix_end;
    Side forward = make_side(start, end, group, false);
    Side backward = make_side(all_holes & ~end, all_holes & ~start, group, true);
    const int end_pegs = peg_count(end);
    auto backward_pegs = [&] { return end_pegs + static_cast<int>(backward.levels.size()) - 1; };

    ExpandOptions expand_options;
    expand_options.threads = options.threads > 0 ? options.threads : worker_count();
    MemoryBudget budget(options.memory_bytes, expand_options.threads);
    expand_options.cancel = options.cancel;

    ExactResult result;
    auto finish = [&](bool won) {
        result.winnable = won;
        for (const Side* side : {&forward, &backward})
            for (const Level& l : side->levels) result.positions += l.size();
        result.peak_bytes = budget.peak();
        return result;
    };
    if (peg_count(end) >= peg_count(start)) return finish(start == end);
    // The two sides meet on a level that is looked up chunk by chunk and never kept whole: one
    // beyond the last kept level of the side that grew it.
    bool met_forward = true;
    // The next level's guess past which the next probe is taken.
    double probe_from = static_cast<double>(options.probe_positions);
    bool dense_tables_made = false;  // once made, the tables of dense levels stay
    Bits meeting = 0;
    // The levels still to come, grown at the rate the last ones grew at, easing off by a tenth
    // a level (the widest levels lie in the middle of a game): the memory all levels would take
    // (a wide level as a bit set), and the positions the meeting level would bring.
    struct Projection {
        double bytes = 0, meeting = 0;
    };
    // Every board either side keeps is of the board's class: symmetries that fix one end map
    // the boards of its class onto that class.
    const int board_class = position_class(start);
    auto level_bytes = [&](double positions, int pegs) {
        return std::min(positions * sizeof(Low), static_cast<double>(DenseSet::bytes_for(DenseIndex(pegs, board_class))));
    };
    // A level before its side's last is thin, when that is smaller.
    auto thin_bytes = [&](double held_bytes, double positions, int pegs) {
        return std::min(held_bytes, static_cast<double>(ThinSet::bytes_for(DenseIndex(pegs, board_class),
                                                                           static_cast<std::size_t>(positions))));
    };
    auto project = [&] {
        double f = static_cast<double>(forward.levels.back().size()), gf = forward.growth;
        double b = static_cast<double>(backward.levels.back().size()), gb = backward.growth;
        int f_pegs = forward.pegs(), b_pegs = backward_pegs();
        Projection p;
        p.bytes = static_cast<double>(forward.bytes() + backward.bytes());
        // Each side's last level as it is held, and once it is thin.
        double last[2] = {static_cast<double>(forward.levels.back().bytes()),
                          static_cast<double>(backward.levels.back().bytes())};
        double last_thin[2] = {thin_bytes(last[0], f, f_pegs), thin_bytes(last[1], b, b_pegs)};
        for (int gap = f_pegs - b_pegs; gap > 1; --gap) {
            const bool grow_f = f * gf <= b * gb;
            double& grown = grow_f ? f : b;
            double& rate = grow_f ? gf : gb;
            grown *= rate;
            rate = 1 + (rate - 1) * 0.9;
            const int pegs = grow_f ? --f_pegs : ++b_pegs;
            const int k = grow_f ? 0 : 1;
            p.bytes += last_thin[k] - last[k];
            last[k] = level_bytes(grown, pegs);
            last_thin[k] = thin_bytes(last[k], grown, pegs);
            p.bytes += last[k];
        }
        p.meeting = std::min(f * gf, b * gb);
        return p;
    };
    // What the whole search would hold: its levels and room for the meeting level's chunks.
    auto projected_bytes = [&] {
        const Projection p = project();
        return static_cast<std::size_t>(p.bytes + p.meeting / 8 * sizeof(Low));
    };
    // Whether the whole search is projected to take at most half of what the cap leaves it.
    auto memory_plentiful = [&] { return 2 * projected_bytes() <= budget.usable(); };
    // How much of the whole search is done, as time: for the progress line's estimate. The
    // levels to come are grown as the last ones grew beside the number of all boards of their
    // peg count (that ratio changes slowly, where their own growth falls fast in the middle of
    // a game), each costing what levels of its kind cost so far; then the probes still
    // to come, and the meeting level.
    // Costs are learned in processor time, which the neighbours on a busy machine change
    // little, and turned into wall time as the last two levels shared the machine.
    struct Spent {
        double cost, wall;
    };
    using Clock = std::chrono::steady_clock;
    const auto search_began = Clock::now();
    auto level_began = search_began;
    double level_began_cpu = cpu_seconds(), wall_per_cpu = 1;
    Spent last_spent{0, 0};  // the level before the last
    LevelCosts costs;
    std::size_t made = 0;
    for (const Side* s : {&forward, &backward})
        for (const Level& l : s->levels) made += l.size();
    auto boards = [&](int pegs) { return static_cast<double>(DenseIndex(pegs, board_class).size()); };
    // A wide level is a bit set when that takes at most twice the memory of its keys.
    auto dense_pays = [&](double positions, int pegs) {
        return static_cast<double>(DenseSet::bytes_for(DenseIndex(pegs, board_class))) <=
               2 * sizeof(Low) * positions;
    };
    struct Ahead {
        double size, excess;  // excess: the last growth over that of all boards
        int pegs, step;
        bool dense;
    };
    auto ahead_of = [&](const Side& s, int pegs, int step) {
        const Level& last = s.levels.back();
        double excess = 1.5;
        if (s.levels.size() > 1 && boards(pegs) > 0) excess = s.growth * boards(pegs - step) / boards(pegs);
        return Ahead{static_cast<double>(last.size()), excess, pegs, step, last.dense != nullptr};
    };
    // What the level being made has taken: processor time (wall time where the system does not
    // say) and wall time.
    auto level_spent = [&] {
        const double wall = std::chrono::duration<double>(Clock::now() - level_began).count();
        const double cpu = cpu_seconds() - level_began_cpu;
        return Spent{cpu > 0 ? cpu : wall, wall};
    };
    // `growing`: a level of that side is being made, begun at level_began.
    auto seconds_left = [&](const Side* growing) {
        Ahead a[2] = {ahead_of(forward, forward.pegs(), -1), ahead_of(backward, backward_pegs(), 1)};
        auto next_size = [&](const Ahead& x) {
            const double n = boards(x.pegs + x.step), now = boards(x.pegs);
            return std::min(n, x.size * x.excess * (now > 0 ? n / now : 1));
        };
        auto cost = [&](const Ahead& x) {
            return costs.seconds_for({x.step > 0, x.dense}, level_work(x.size, x.dense, boards(x.pegs + x.step)));
        };
        double left = 0;
        double probe_at = probe_from;
        for (int gap = a[0].pegs - a[1].pegs; gap > 1; --gap) {
            const bool grow_f = growing ? growing == &forward : next_size(a[0]) <= next_size(a[1]);
            Ahead& x = a[grow_f ? 0 : 1];
            const double next = next_size(x);
            double seconds = cost(x);
            if (seconds < 0) return -1.0;
            if (!growing && next > probe_at) {
                probe_at = next * probe_growth;
                left += seconds / 2;  // a sample followed to the other side: about half a level
            }
            if (growing) seconds = std::max(0.0, seconds - level_spent().cost);
            left += seconds;
            x.dense = x.dense || dense_pays(next, x.pegs + x.step);
            x.size = next;
            x.pegs += x.step;
            x.excess = 1 + (x.excess - 1) * 0.88;
            growing = nullptr;
        }
        // The meeting level looks its children up and keeps none, in about the time a level takes.
        const double meeting = cost(a[next_size(a[0]) <= next_size(a[1]) ? 0 : 1]);
        return meeting < 0 ? -1.0 : (left + meeting) * wall_per_cpu;
    };
    auto share_done = [&](const Side* growing) {
        const double left = seconds_left(growing);
        const double spent = std::chrono::duration<double>(Clock::now() - search_began).count();
        return left < 0 ? 0.0 : spent / std::max(spent + left, 1e-9);
    };
    try {
        while (forward.pegs() > backward_pegs()) {
            const bool grow_forward = forward.next_guess() <= backward.next_guess();
            Side& side = grow_forward ? forward : backward;
            Side& other = grow_forward ? backward : forward;
            expand_options.kept_bytes = forward.bytes() + backward.bytes() - side.levels.back().bytes() +
                                        (dense_tables_made ? DenseIndex::table_bytes : 0);
            const int pegs = grow_forward ? forward.pegs() - 1 : backward_pegs() + 1;
            if (forward.pegs() - backward_pegs() == 1) {
                if (progress) progress(ExactSide::meeting, pegs, 0, share_done(nullptr));
                if (!meets(side.levels.back(), side.reduction, expand_options, budget, other.levels.back(), meeting))
                    return finish(false);
                met_forward = grow_forward;
                break;
            }
            const int gap = forward.pegs() - backward_pegs();
            if (gap >= 2 && static_cast<double>(side.next_guess()) > probe_from) {
                if (progress)
                    progress(ExactSide::probe, grow_forward ? forward.pegs() : backward_pegs(), 0, share_done(nullptr));
                probe_from = static_cast<double>(side.next_guess()) * probe_growth;
                std::vector<Level> found;
                const std::size_t most =
                    std::clamp<std::size_t>(side.next_guess() / probe_share, 1, probe_most_positions);
                if (probe(side, other.levels.back(), gap, most, expand_options, budget, found, meeting)) {
                    for (Level& l : found) side.levels.push_back(std::move(l));
                    met_forward = grow_forward;
                    break;
                }
            }
            // A wide level is a bit set when that takes at most twice the memory of its keys
            // and fits; the children of one are too.
            const DenseIndex index(pegs, board_class);
            const std::size_t dense_bytes = DenseSet::bytes_for(index);
            const bool small = options.dense_levels == DenseLevels::when_fits ||
                               (options.dense_levels == DenseLevels::when_small &&
                                dense_pays(static_cast<double>(side.next_guess()), pegs));
            const bool dense = side.levels.back().dense ||
                               (small && expand_options.kept_bytes + side.levels.back().bytes() + dense_bytes +
                                        (dense_tables_made ? 0 : DenseIndex::table_bytes) <=
                                    budget.usable());
            if (dense && !dense_tables_made) {
                dense_tables_made = true;
                expand_options.kept_bytes += DenseIndex::table_bytes;
            }
            ExpandOptions level_options = expand_options;
            level_options.dense = dense ? &index : nullptr;
            level_began = Clock::now();
            level_began_cpu = cpu_seconds();
            Level next = expand(side.levels.back(), side.reduction, level_options, budget, [&](std::size_t n) {
                if (progress)
                    progress(grow_forward ? ExactSide::forward : ExactSide::backward, pegs, n, share_done(&side));
            });
            side.weighted.prune(next, next.size() < 4096 ? 1 : expand_options.threads);
            const std::size_t before = side.levels.back().size();
            const bool dense_parents = side.levels.back().dense != nullptr;
            side.growth =
                before > 0 ? std::max(0.05, static_cast<double>(next.size()) / static_cast<double>(before)) : 1;
            const bool empty = next.size() == 0;
            made += next.size();
            side.levels.push_back(std::move(next));
            // Nothing on this level: no game from the board gets this far, or none gets from here
            // to the endgame.
            if (empty) return finish(false);
            // The level before is only walked back through from now on: it is made a thin set of
            // its boards when that is smaller and the change fits beside the others. A bit set
            // is thinned for a few ns a position; keys cost a bit set's making and a lookup
            // each (about 20 ns), paid only where memory is not plentiful.
            Level& done = side.levels[side.levels.size() - 2];
            const std::size_t held = forward.bytes() + backward.bytes() + DenseIndex::table_bytes;
            if ((done.dense || (options.dense_levels != DenseLevels::never && !memory_plentiful())) &&
                keep_smaller(done, DenseIndex(grow_forward ? pegs + 1 : pegs - 1, board_class), expand_options.threads,
                             budget, held, options.cancel))
                dense_tables_made = true;
            // What the level cost, the change of form of the one before included.
            const Spent spent = level_spent();
            costs.add({!grow_forward, dense_parents},
                      level_work(static_cast<double>(before), dense_parents, boards(pegs)), spent.cost);
            if (spent.cost > 0.01) {
                wall_per_cpu = (spent.wall + last_spent.wall) / (spent.cost + last_spent.cost);
                last_spent = spent;
            }
            // Refused before the late probes: waiting for them (a few levels from the other side)
            // would take most of the time the levels take to fill the cap.
            if (const std::size_t projected = projected_bytes();
                firmly_over(made, static_cast<double>(projected), budget.usable()))
                throw OutOfMemory(budget.resident_for(projected), budget.cap(), true);
        }
    } catch (const OutOfMemory& e) {
        throw OutOfMemory(std::max(e.needed_bytes, budget.resident_for(projected_bytes())), e.cap_bytes, true);
    }
    // The walks end on images of the two ends. With a group that fixes the board, the forward
    // walk ends on the board itself and the backward one on an image h(end), and the game
    // mapped back by h's inverse keeps the board and reaches the endgame; the other way round
    // with a group that fixes the endgame. So some symmetry maps the whole line onto a win.
    Bits first = 0, last_complement = 0;
    std::vector<Jump> line = walk_back(forward, meeting, met_forward, first);
    // The backward side's jumps, walked back from the meeting on the complements, are the
    // game's next jumps from the meeting on, in that order.
    const std::vector<Jump> rest = [&] {
        std::vector<Jump> r = walk_back(backward, all_holes & ~meeting, !met_forward, last_complement);
        std::reverse(r.begin(), r.end());
        return r;
    }();
    line.insert(line.end(), rest.begin(), rest.end());
    const Bits last = all_holes & ~last_complement;
    const Geometry& geo = geometry();
    for (int g = 0; g < symmetry_count; ++g) {
        if (geo.transform(g, first) != start || geo.transform(g, last) != end) continue;
        for (const Jump& j : line) result.moves.push_back({geo.symmetry[g][j.from] + 1, geo.symmetry[g][j.to] + 1});
        return finish(true);
    }
    throw std::logic_error("the winning line maps onto no symmetry of the two ends");
}

}  // namespace solve
