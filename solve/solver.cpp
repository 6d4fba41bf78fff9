// SPDX-License-Identifier: MIT
// The search: quick impossibility tests, then two searches raced against each other, one from
// the board towards the endgame and one on the mirror problem of the complements. Each works a
// few levels backwards from its endgame, then searches depth first with pagoda pruning,
// symmetry, a table of dead positions and restarts.
#include "solve/solver.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <thread>

#include "solve/exact.h"
#include "solve/key_tables.h"
#include "solve/run_control.h"

namespace solve {

namespace {

// Positions the first round of each search may examine; every round doubles it.
constexpr std::uint64_t first_round_budget = 80000;
constexpr std::size_t most_pagodas = 12;
// Positions the depth-first searches may go on to when the exact search's levels do not fit.
constexpr std::uint64_t fallback_positions = std::uint64_t{1} << 30;
// Rounds this long mean a hard board.
constexpr std::uint64_t hard_budget = std::uint64_t{1} << 22;
// The dead-position table's size once the exact search took its memory back (512 KiB).
constexpr std::size_t forgotten_dead_entries = std::size_t{1} << 16;

enum class Outcome { won, no_win, out_of_budget };

// Counts positions for both searches, reports them every few thousand and notes when the
// time allowed has passed.
struct Counter {
    std::uint64_t positions = 0;
    const ProgressFn* progress = nullptr;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    bool expired = false;
    const std::atomic<bool>* cancel = nullptr;  // set: the search is needless, end it
    void add() {
        if ((++positions & 0xfff) == 0) {
            check_stop();
            if (std::chrono::steady_clock::now() >= deadline || (cancel && cancel->load(std::memory_order_relaxed)))
                expired = true;
            if (progress && *progress) (*progress)({Phase::depth_first, 0, positions});
        }
    }
};

class Search {
public:
    // `tag` marks this search's keys in a dead table shared with the other search.
    Search(Bits start, Bits end, DeadTable& dead, Bits tag, Counter& counter);

    // Works backwards from the endgame until a level passes `limit` positions; gives won or
    // no_win when that alone settles it.
    Outcome extend(std::size_t limit);
    // One round of the forward search with room for `budget` more positions; with `same_order`,
    // the jumps in the order of the round before (to take up a round that was cut short).
    Outcome run_round(std::uint64_t budget, bool same_order = false);
    const std::vector<Move>& moves() const { return path_; }

private:
    Bits key_of(Bits b) const { return canonical(b, group_); }
    bool pagoda_dead(Bits b) const {
        for (std::size_t k = 0; k < pagodas_.size(); ++k)
            if (peg_count(b & pagodas_[k]) < pagoda_need_[k]) return true;
        return false;
    }
    // The least room any pagoda set has left over what it must still hold.
    int pagoda_slack(Bits b) const {
        int slack = hole_count;
        for (std::size_t k = 0; k < pagodas_.size(); ++k)
            slack = std::min(slack, peg_count(b & pagodas_[k]) - pagoda_need_[k]);
        return slack;
    }
    void order_jumps();
    void shuffle_order();
    void pick_pagodas();
    void tighten_pagodas();
    bool dfs(Bits b, const std::array<Bits, symmetry_count>& images, int pegs);
    void finish_from(Bits meet, int level);

    Bits start_;
    Bits end_;
    std::vector<int> group_;  // the symmetries that keep the endgame in place
    std::vector<Bits> pagodas_;
    std::vector<int> pagoda_need_;
    std::vector<Jump> order_;                                    // the order jumps are tried in
    std::vector<std::array<Bits, symmetry_count>> jump_images_;  // each jump's mask under group_
    std::vector<KeySet> back_;  // back_[k]: keys of positions that reach the endgame in k jumps
    int meet_pegs_ = 0;
    DeadTable& dead_;
    Bits tag_;
    Counter& counter_;
    std::vector<Move> path_;
    std::mt19937 rng_{37};
    std::uint64_t stop_at_ = 0;
    bool aborted_ = false;
    int rounds_ = 0;
};

Search::Search(Bits start, Bits end, DeadTable& dead, Bits tag, Counter& counter)
    : start_(start), end_(end), group_(stabilizer(end)), dead_(dead), tag_(tag), counter_(counter) {
    pick_pagodas();
    order_jumps();
}

// Pagoda sets the endgame uses, tightest first: those the board has the fewest pegs to spare in.
void Search::pick_pagodas() {
    std::vector<Bits> picked;
    for (Bits p : geometry().pagodas)
        if (end_ & p) picked.push_back(p);
    auto spare = [&](Bits p) { return peg_count(start_ & p) - peg_count(end_ & p); };
    std::stable_sort(picked.begin(), picked.end(), [&](Bits a, Bits b) { return spare(a) < spare(b); });
    if (picked.size() > most_pagodas) picked.resize(most_pagodas);
    pagodas_ = picked;
    pagoda_need_.clear();
    for (Bits p : pagodas_) pagoda_need_.push_back(peg_count(end_ & p));
}

void Search::order_jumps() {
    const Geometry& geo = geometry();
    order_ = geo.jumps;
    // Among equally good jumps, those that bring a peg nearer the centre first.
    auto centre_distance = [&](int i) { return std::abs(geo.row[i] - 4) + std::abs(geo.col[i] - 4); };
    auto inward = [&](const Jump& j) { return centre_distance(j.to) - centre_distance(j.from); };
    std::stable_sort(order_.begin(), order_.end(), [&](const Jump& a, const Jump& b) { return inward(a) < inward(b); });
    for (const Jump& j : order_) {
        std::array<Bits, symmetry_count> im{};
        for (std::size_t k = 0; k < group_.size(); ++k) im[k] = geo.transform(group_[k], j.mask);
        jump_images_.push_back(im);
    }
}

void Search::shuffle_order() {
    std::vector<std::size_t> perm(order_.size());
    for (std::size_t i = 0; i < perm.size(); ++i) perm[i] = i;
    std::shuffle(perm.begin(), perm.end(), rng_);
    std::vector<Jump> order;
    std::vector<std::array<Bits, symmetry_count>> images;
    for (std::size_t i : perm) {
        order.push_back(order_[i]);
        images.push_back(jump_images_[i]);
    }
    order_.swap(order);
    jump_images_.swap(images);
}

Outcome Search::extend(std::size_t limit) {
    const Geometry& geo = geometry();
    const int start_pegs = peg_count(start_);
    if (back_.empty()) {
        back_.emplace_back();
        back_[0].insert(key_of(end_));
    }
    // Positions the start cannot reach by the pagoda sets need not be kept. A level keeps one key
    // for all images of a position, so a key stays when any image could be reached.
    std::vector<int> room;
    for (Bits p : pagodas_) room.push_back(peg_count(start_ & p));
    auto passes = [&](Bits q) {
        for (std::size_t k = 0; k < pagodas_.size(); ++k)
            if (peg_count(q & pagodas_[k]) > room[k]) return false;
        return true;
    };
    const std::size_t n = group_.size();
    std::array<Bits, symmetry_count> images{}, child{};
    while (true) {
        const int pegs = peg_count(end_) + static_cast<int>(back_.size()) - 1;
        if (pegs == start_pegs) {
            if (!back_.back().contains(key_of(start_))) return Outcome::no_win;
            finish_from(start_, static_cast<int>(back_.size()) - 1);
            return Outcome::won;
        }
        if (back_.back().size() > limit) break;
        KeySet next(back_.back().size() * 4);
        back_.back().for_each([&](Bits p) {
            for (std::size_t k = 0; k < n; ++k) images[k] = geo.transform(group_[k], p);
            for (std::size_t m = 0; m < order_.size(); ++m) {
                if (!can_unjump(p, order_[m])) continue;
                bool keep = false;
                for (std::size_t k = 0; k < n; ++k) {
                    child[k] = images[k] ^ jump_images_[m][k];
                    keep = keep || passes(child[k]);
                }
                if (!keep) continue;
                Bits key = child[0];
                for (std::size_t k = 1; k < n; ++k) key = std::min(key, child[k]);
                next.insert(key);
            }
            counter_.add();
        });
        if (next.size() == 0) return Outcome::no_win;  // nothing with more pegs leads to the endgame
        back_.push_back(std::move(next));
    }
    meet_pegs_ = peg_count(end_) + static_cast<int>(back_.size()) - 1;
    tighten_pagodas();
    return Outcome::out_of_budget;
}

// Every win passes through a position of the last backward level, and a pagoda set never gains
// pegs, so a position needs at least as many pegs in the set as the emptiest of those: usually
// more than the endgame alone asks for, and sets the endgame leaves empty can count too.
void Search::tighten_pagodas() {
    const Geometry& geo = geometry();
    const std::vector<Bits>& all = geo.pagodas;  // sorted, and closed under the symmetries
    std::vector<int> least(all.size(), hole_count);
    back_.back().for_each([&](Bits q) {
        for (std::size_t k = 0; k < all.size(); ++k) least[k] = std::min(least[k], peg_count(q & all[k]));
    });
    // A level holds one image of each position; the others meet the set's images instead.
    std::vector<int> need(all.size(), hole_count);
    for (std::size_t k = 0; k < all.size(); ++k)
        for (int g : group_) {
            const Bits image = geo.transform(g, all[k]);
            const auto at = std::lower_bound(all.begin(), all.end(), image) - all.begin();
            need[k] = std::min(need[k], least[static_cast<std::size_t>(at)]);
        }
    std::vector<std::size_t> useful;
    for (std::size_t k = 0; k < all.size(); ++k)
        if (need[k] > 0) useful.push_back(k);
    auto left = [&](std::size_t k) { return peg_count(start_ & all[k]) - need[k]; };
    std::stable_sort(useful.begin(), useful.end(), [&](std::size_t a, std::size_t b) { return left(a) < left(b); });
    if (useful.size() > most_pagodas) useful.resize(most_pagodas);
    pagodas_.clear();
    pagoda_need_.clear();
    for (std::size_t k : useful) {
        pagodas_.push_back(all[k]);
        pagoda_need_.push_back(need[k]);
    }
}

// From a position known to lie on level `level`, step down the levels to the endgame. The
// levels hold keys under the endgame's own symmetries, so the walk ends on the endgame itself.
void Search::finish_from(Bits meet, int level) {
    const Geometry& geo = geometry();
    Bits b = meet;
    for (int k = level; k > 0; --k) {
        for (const Jump& j : geo.jumps) {
            if (can_jump(b, j) && back_[k - 1].contains(key_of(b ^ j.mask))) {
                path_.push_back({j.from + 1, j.to + 1});
                b ^= j.mask;
                break;
            }
        }
    }
}

bool Search::dfs(Bits b, const std::array<Bits, symmetry_count>& images, int pegs) {
    const std::size_t n = group_.size();
    Bits key = images[0];
    for (std::size_t k = 1; k < n; ++k) key = std::min(key, images[k]);
    counter_.add();
    if (pegs == meet_pegs_) {
        if (!back_.back().contains(key)) return false;
        finish_from(b, static_cast<int>(back_.size()) - 1);
        return true;
    }
    if (pagoda_dead(b) || dead_.contains(key | tag_)) return false;
    if (counter_.positions >= stop_at_ || counter_.expired) {
        aborted_ = true;
        return false;
    }
    // The legal jumps, with the children's table slots fetched ahead: the table is far larger
    // than the caches, and waiting for memory is much of the cost of a position.
    std::array<std::uint8_t, 96> legal;
    std::array<int, 96> score;
    int count = 0;
    const bool order_by_slack = pegs - 1 > meet_pegs_;
    for (std::size_t m = 0; m < order_.size(); ++m) {
        if (!can_jump(b, order_[m])) continue;
        // Jumps that leave the most room in the tightest pagoda set go first: they spend least of
        // what the endgame needs.
        const int s = order_by_slack ? -pagoda_slack(b ^ order_[m].mask) : 0;
        if (order_by_slack) {
            Bits child_key = images[0] ^ jump_images_[m][0];
            for (std::size_t k = 1; k < n; ++k) child_key = std::min(child_key, images[k] ^ jump_images_[m][k]);
            dead_.prefetch(child_key | tag_);
        }
        int at = count++;
        while (at > 0 && score[at - 1] > s) {
            score[at] = score[at - 1];
            legal[at] = legal[at - 1];
            --at;
        }
        score[at] = s;
        legal[at] = static_cast<std::uint8_t>(m);
    }
    std::array<Bits, symmetry_count> child{};
    for (int i = 0; i < count; ++i) {
        const std::size_t m = legal[i];
        const Jump& j = order_[m];
        for (std::size_t k = 0; k < n; ++k) child[k] = images[k] ^ jump_images_[m][k];
        path_.push_back({j.from + 1, j.to + 1});
        if (dfs(b ^ j.mask, child, pegs - 1)) return true;
        path_.pop_back();
        if (aborted_) return false;  // not proved dead: part of it was never looked at
    }
    dead_.insert(key | tag_);
    return false;
}

// A search that goes wrong early can spend long in one dead region while another order would
// have found a win at once. So each round after the first tries the jumps in a fresh order;
// dead positions stay proved from round to round, and a round with room enough is exhaustive.
Outcome Search::run_round(std::uint64_t budget, bool same_order) {
    if (rounds_++ > 0 && !same_order) shuffle_order();
    std::array<Bits, symmetry_count> images{};
    for (std::size_t k = 0; k < group_.size(); ++k) images[k] = geometry().transform(group_[k], start_);
    stop_at_ = counter_.positions + budget;
    aborted_ = false;
    path_.clear();
    if (dfs(start_, images, peg_count(start_))) return Outcome::won;
    return aborted_ ? Outcome::out_of_budget : Outcome::no_win;
}

// The depth-first searches beside the levels take what the levels leave: with cores to share,
// only time a core would otherwise idle (the levels' threads wait at the end of each level and
// while its memory is mapped), so that on two cores they no longer take a twelfth of the
// search's processor time; on one core a low priority, so that they still go on.
void run_when_idle(std::size_t cores) {
#if defined(SCHED_IDLE) && !defined(__EMSCRIPTEN__)
    const sched_param none{};
    if (cores >= 2 && pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) == 0) return;
#else
    (void)cores;
#endif
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}

// A game played backwards is a game on the complements: a jump from a over b into c turns
// a, b full and c empty into the opposite, so on the complements the same jump leads from the
// later board to the earlier one. The mirror problem therefore runs from the complement of the
// endgame to the complement of the board, and its jumps in reverse order solve this one.
std::vector<Move> from_mirror(const std::vector<Move>& moves) { return {moves.rbegin(), moves.rend()}; }

// The two depth-first searches, one from the board towards the endgame and one on the mirror
// problem of the complements. They decide the same question; which is quicker depends on the
// boards, and neither can be told beforehand, so they take turns with equal budgets.
class QuickSearch {
public:
    std::size_t dead_entries() const { return dead_.entries(); }
    void forget_dead(std::size_t entries) { dead_.forget(entries); }
    QuickSearch(Bits start, Bits end, std::size_t dead_entries, std::size_t back_level_limit, Counter& counter)
        : back_level_limit_(back_level_limit),
          dead_(dead_entries),
          forward_(start, end, dead_, 0, counter),
          mirror_(all_holes & ~end, all_holes & ~start, dead_, Bits{1} << 62, counter),
          counter_(counter) {}

    // Rounds until `most` positions in all were examined or the counter expires; a larger
    // table of dead positions (up to `dead_most` entries) once the rounds grow long.
    Outcome run(std::uint64_t most, std::size_t dead_most) {
        if (!extended_) {
            extended_ = true;
            for (Search* s : {&forward_, &mirror_}) {
                winner_ = s;
                last_ = s->extend(back_level_limit_);
                if (last_ != Outcome::out_of_budget) return last_;
            }
        }
        auto room = [&] { return counter_.expired || counter_.positions >= most ? 0 : most - counter_.positions; };
        const std::array<Search*, 2> searches{&forward_, &mirror_};
        while (room() > 0) {
            if (budget_ >= hard_budget && dead_.entries() < dead_most) dead_.grow(dead_most);
            for (; next_ < searches.size(); ++next_) {
                if (room() == 0) break;
                winner_ = searches[next_];
                last_ = winner_->run_round(std::min(budget_, room()), resume_);
                resume_ = false;
                if (last_ != Outcome::out_of_budget) return last_;
                // A round cut short by the caller's bounds is taken up again in the same order
                // at the next call: the positions it proved dead are skipped at once, and a win
                // it was closing in on is not lost to a fresh order.
                if (room() == 0) {
                    resume_ = true;
                    return Outcome::out_of_budget;
                }
            }
            next_ = 0;
            budget_ *= 2;
        }
        return Outcome::out_of_budget;
    }

    // The answer of the search that settled it.
    SolveResult& finish(Outcome o, SolveResult& result) const {
        result.winnable = o == Outcome::won;
        result.reason = result.winnable ? Reason::solved : Reason::searched;
        result.moves = winner_ == &forward_ ? forward_.moves() : from_mirror(mirror_.moves());
        result.positions = counter_.positions;
        return result;
    }

private:
    std::size_t back_level_limit_;  // see SolveLimits
    DeadTable dead_;
    Search forward_, mirror_;
    Counter& counter_;
    Search* winner_ = nullptr;
    Outcome last_ = Outcome::out_of_budget;
    std::uint64_t budget_ = first_round_budget;
    std::size_t next_ = 0;  // the search whose round comes next: 0 forward, 1 mirror
    bool resume_ = false;   // that round was cut short: take it up in the same order
    bool extended_ = false;
};

}  // namespace

Reason quick_verdict(Bits start, Bits end) {
    if (start == end) return Reason::already_there;
    const int start_pegs = peg_count(start), end_pegs = peg_count(end);
    if (end_pegs > start_pegs) return Reason::more_end_pegs;
    if (end_pegs == start_pegs) return Reason::same_peg_count;
    if (end_pegs == 0) return Reason::empty_end;
    if (std::none_of(geometry().jumps.begin(), geometry().jumps.end(),
                     [&](const Jump& j) { return can_jump(start, j); }))
        return Reason::no_jump;
    if (position_class(start) != position_class(end)) return Reason::position_class;
    for (Bits p : geometry().pagodas)
        if (peg_count(start & p) < peg_count(end & p)) return Reason::pagoda;
    return Reason::solved;
}

SolveResult solve_board(Bits start, Bits end, const SolveLimits& limits, const ProgressFn& progress) {
    start &= all_holes;
    end &= all_holes;
    SolveResult result;
    result.reason = quick_verdict(start, end);
    if (result.reason == Reason::already_there) {
        result.winnable = true;
        return result;
    }
    if (result.reason != Reason::solved) return result;

    // A quick win first: the depth-first searches, bounded.
    Counter counter;
    counter.progress = &progress;
    counter.deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(limits.quick_search_seconds));
    // The depth-first searches' table, and what it may grow to beside the exact search.
    const std::size_t dead_most = limits.quick_search_positions > 0 ? std::min(limits.dead_table_most_entries,
                                                                               limits.memory_bytes / 16 / sizeof(Bits))
                                                                    : 0;
    std::optional<QuickSearch> quick;
    if (limits.quick_search_positions > 0) {
        quick.emplace(start, end, std::min(limits.dead_table_entries, dead_most), limits.back_level_limit, counter);
        const Outcome o = quick->run(limits.quick_search_positions, 0);
        if (o != Outcome::out_of_budget) return quick->finish(o, result);
    }

    // No quick win: the exact search decides, while the depth-first searches go on beside it
    // on a thread of their own at a low priority, for a win that they may still find sooner.
    std::atomic<bool> exact_done{false}, quick_won{false};
    std::optional<std::thread> beside;
    Outcome beside_outcome = Outcome::out_of_budget;
    if (quick) {
        counter.progress = nullptr;  // the progress line is the exact search's now
        counter.expired = false;
        counter.deadline = std::chrono::steady_clock::time_point::max();
        counter.cancel = &exact_done;
        try {
            beside.emplace([&] {
                run_when_idle(limits.threads > 0 ? limits.threads : worker_count());
                try {
                    beside_outcome = quick->run(~std::uint64_t{0}, dead_most);
                } catch (...) {
                    beside_outcome = Outcome::out_of_budget;  // an interrupt: the exact search sees it too
                }
                if (beside_outcome != Outcome::out_of_budget) quick_won = true;
            });
        } catch (const std::system_error& e) {
            note_thread_refusal(e.what());
        }
    }
    struct Join {
        std::atomic<bool>& done;
        std::optional<std::thread>& thread;
        ~Join() {
            done = true;
            if (thread) thread->join();
        }
    } join{exact_done, beside};

    ExactOptions options;
    options.threads = limits.threads;
    // The exact search's budget counts what the process holds when it starts, the depth-first
    // searches' table as it is by then among it: only the room the table may still grow by is
    // kept from the levels.
    options.memory_bytes = limits.memory_bytes - (dead_most - std::min(dead_most, quick ? quick->dead_entries() : 0)) * sizeof(Bits);
    options.probe_positions = limits.probe_positions;
    options.dense_levels = limits.dense_levels;
    options.cancel = &quick_won;
    ExactResult exact;
    const auto exact_start = std::chrono::steady_clock::now();
    try {
        exact = exact_search(start, end, options, [&](ExactSide side, int pegs, std::size_t n, double share) {
            // Once the levels far outweigh the depth-first searches' table, their memory
            // serves the levels better (their peak is the process's): the searches beside
            // stop and the table is given back; a fallback after the levels starts it again.
            if (beside && resident_bytes() >= 8 * dead_most * sizeof(Bits)) {
                exact_done = true;
                beside->join();
                beside.reset();
                quick->forget_dead(forgotten_dead_entries);
            }
            const Phase phase = side == ExactSide::forward    ? Phase::forward_level
                                : side == ExactSide::backward ? Phase::backward_level
                                : side == ExactSide::probe    ? Phase::probe
                                                              : Phase::meeting_level;
            if (progress) progress({phase, pegs, n, share});
        });
    } catch (const OutOfMemory& e) {
        // The depth-first searches' table is held beside the levels: the cap is the caller's.
        const OutOfMemory out(e.needed_bytes + dead_most * sizeof(Bits), limits.memory_bytes, e.whole_estimate);
        if (!quick) throw out;
        // The levels do not fit, but the depth-first searches need little memory: a win from a
        // nearly full board, whose middle levels are the widest, is often theirs. They go on
        // alone, on this thread, for twice as long again as the levels took (a minute at
        // most) before the levels' need is reported; also where they had no thread of their
        // own beside the levels (a single-threaded browser page, a system that refused it).
        exact_done = true;
        if (beside) {
            beside->join();
            beside.reset();
            if (beside_outcome != Outcome::out_of_budget) return quick->finish(beside_outcome, result);
        }
        const auto now = std::chrono::steady_clock::now();
        counter.progress = &progress;
        counter.cancel = nullptr;
        counter.expired = false;
        counter.deadline =
            now + std::min<std::chrono::steady_clock::duration>(std::chrono::minutes(1), 2 * (now - exact_start));
        const Outcome o = quick->run(counter.positions + fallback_positions, dead_most);
        if (o != Outcome::out_of_budget) return quick->finish(o, result);
        throw out;
    } catch (const Cancelled&) {
        exact_done = true;
        if (beside) {
            beside->join();
            beside.reset();
        }
        return quick->finish(beside_outcome, result);
    }
    exact_done = true;
    if (beside) {
        beside->join();
        beside.reset();
    }
    result.winnable = exact.winnable;
    result.reason = exact.winnable ? Reason::solved : Reason::searched;
    result.moves = exact.moves;
    result.positions = counter.positions + exact.positions;
    result.peak_bytes = exact.peak_bytes;
    return result;
}

bool replay(Bits start, const std::vector<Move>& moves, Bits& result) {
    const Geometry& geo = geometry();
    Bits b = start;
    for (const Move& m : moves) {
        bool done = false;
        for (const Jump& j : geo.jumps) {
            if (j.from + 1 == m.from && j.to + 1 == m.to) {
                if (!can_jump(b, j)) return false;
                b ^= j.mask;
                done = true;
                break;
            }
        }
        if (!done) return false;
    }
    result = b;
    return true;
}

}  // namespace solve
