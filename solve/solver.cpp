// The search: quick impossibility tests, levels worked backwards from the endgame, then a
// depth-first search forwards with pagoda pruning, symmetry and a table of dead positions.
#include "solve/solver.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "solve/key_tables.h"

namespace solve {

namespace {

// Pagoda sets worth testing for this pair of boards, tightest first: those the endgame uses,
// ordered by how many pegs the board can spare from them.
std::vector<Bits> pick_pagodas(Bits start, Bits end, std::size_t most) {
  std::vector<Bits> picked;
  for (Bits p : geometry().pagodas)
    if (end & p) picked.push_back(p);
  std::stable_sort(picked.begin(), picked.end(), [&](Bits a, Bits b) {
    return peg_count(start & a) - peg_count(end & a) < peg_count(start & b) - peg_count(end & b);
  });
  if (picked.size() > most) picked.resize(most);
  return picked;
}

class Search {
 public:
  Search(Bits start, Bits end, const SolveLimits& limits, const ProgressFn& progress)
      : start_(start), end_(end), group_(stabilizer(end)), dead_(limits.dead_table_entries),
        back_level_limit_(limits.back_level_limit), progress_(progress) {
    pagodas_ = pick_pagodas(start, end, 8);
    for (Bits p : pagodas_) pagoda_need_.push_back(peg_count(end & p));
    order_jumps();
  }

  SolveResult run();

 private:
  Bits key_of(Bits b) const { return canonical(b, group_); }
  bool pagoda_dead(Bits b) const {
    for (std::size_t k = 0; k < pagodas_.size(); ++k)
      if (peg_count(b & pagodas_[k]) < pagoda_need_[k]) return true;
    return false;
  }
  void order_jumps();
  bool build_back_levels();  // true when the levels alone settle the question
  bool dfs(Bits b, const std::array<Bits, symmetry_count>& images, int pegs);
  void finish_from(Bits meet, int level);
  void count_position() {
    if ((++positions_ & 0xfff) == 0 && progress_) progress_(positions_);
  }

  Bits start_;
  Bits end_;
  std::vector<int> group_;  // the symmetries that keep the endgame in place
  std::vector<Bits> pagodas_;
  std::vector<int> pagoda_need_;
  std::vector<Jump> order_;  // jumps in the order the search tries them
  std::vector<std::array<Bits, symmetry_count>> jump_images_;  // each jump's mask under group_
  std::vector<KeySet> back_;  // back_[k]: keys of positions that reach the endgame in k jumps
  int meet_pegs_ = 0;
  DeadTable dead_;
  std::size_t back_level_limit_;
  const ProgressFn& progress_;
  std::vector<Move> path_;
  std::uint64_t positions_ = 0;
  bool found_ = false;
};

void Search::order_jumps() {
  const Geometry& geo = geometry();
  order_ = geo.jumps;
  // Jumps that land near the centre first: they keep the pegs together, and scattered pegs
  // are what makes a board lose.
  auto centre_distance = [&](int i) { return std::abs(geo.row[i] - 4) + std::abs(geo.col[i] - 4); };
  std::stable_sort(order_.begin(), order_.end(), [&](const Jump& a, const Jump& b) {
    return centre_distance(a.to) - centre_distance(a.from) < centre_distance(b.to) - centre_distance(b.from);
  });
  for (const Jump& j : order_) {
    std::array<Bits, symmetry_count> im{};
    for (std::size_t k = 0; k < group_.size(); ++k) im[k] = geo.transform(group_[k], j.mask);
    jump_images_.push_back(im);
  }
}

bool Search::build_back_levels() {
  const Geometry& geo = geometry();
  const int start_pegs = peg_count(start_);
  back_.emplace_back();
  back_[0].insert(key_of(end_));
  // Positions the start cannot reach by the pagoda sets need not be kept.
  std::vector<int> pagoda_room;
  for (Bits p : pagodas_) pagoda_room.push_back(peg_count(start_ & p));
  auto passes = [&](Bits q) {
    for (std::size_t k = 0; k < pagodas_.size(); ++k)
      if (peg_count(q & pagodas_[k]) > pagoda_room[k]) return false;
    return true;
  };
  // A level keeps one key for all images of a position, so a key must stay when any image
  // could be reached; the start is not symmetric, and the images fare differently.
  auto reachable = [&](Bits q) {
    for (int g : group_)
      if (passes(geo.transform(g, q))) return true;
    return false;
  };
  while (true) {
    const int pegs = peg_count(end_) + static_cast<int>(back_.size()) - 1;
    if (pegs == start_pegs) {
      found_ = back_.back().contains(key_of(start_));
      if (found_) finish_from(start_, static_cast<int>(back_.size()) - 1);
      return true;
    }
    if (back_.back().size() > back_level_limit_) break;
    KeySet next(back_.back().size() * 4);
    back_.back().for_each([&](Bits p) {
      for (const Jump& j : geo.jumps) {
        if (!can_unjump(p, j)) continue;
        const Bits q = p ^ j.mask;
        if (reachable(q)) next.insert(key_of(q));
      }
      count_position();
    });
    if (next.size() == 0) return true;  // nothing with more pegs leads to the endgame
    back_.push_back(std::move(next));
  }
  meet_pegs_ = peg_count(end_) + static_cast<int>(back_.size()) - 1;
  return false;
}

// From a position known to lie on level `level`, step down the levels to the endgame.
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
  // The levels hold keys under the endgame's own symmetries, so the walk ends on the endgame itself.
}

bool Search::dfs(Bits b, const std::array<Bits, symmetry_count>& images, int pegs) {
  const std::size_t n = group_.size();
  Bits key = images[0];
  for (std::size_t k = 1; k < n; ++k) key = std::min(key, images[k]);
  if (pegs == meet_pegs_) {
    count_position();
    if (!back_.back().contains(key)) return false;
    finish_from(b, static_cast<int>(back_.size()) - 1);
    return true;
  }
  if (pagoda_dead(b) || dead_.contains(key)) return false;
  count_position();
  std::array<Bits, symmetry_count> child{};
  for (std::size_t m = 0; m < order_.size(); ++m) {
    const Jump& j = order_[m];
    if (!can_jump(b, j)) continue;
    for (std::size_t k = 0; k < n; ++k) child[k] = images[k] ^ jump_images_[m][k];
    path_.push_back({j.from + 1, j.to + 1});
    if (dfs(b ^ j.mask, child, pegs - 1)) return true;
    path_.pop_back();
  }
  dead_.insert(key);
  return false;
}

SolveResult Search::run() {
  SolveResult result;
  if (!build_back_levels()) {
    std::array<Bits, symmetry_count> images{};
    for (std::size_t k = 0; k < group_.size(); ++k) images[k] = geometry().transform(group_[k], start_);
    found_ = dfs(start_, images, peg_count(start_));
  }
  result.winnable = found_;
  result.reason = found_ ? Reason::solved : Reason::searched;
  if (found_) result.moves = path_;
  result.positions = positions_;
  return result;
}

}  // namespace

Reason quick_verdict(Bits start, Bits end) {
  if (start == end) return Reason::already_there;
  const int start_pegs = peg_count(start), end_pegs = peg_count(end);
  if (end_pegs > start_pegs) return Reason::more_end_pegs;
  if (end_pegs == start_pegs) return Reason::same_peg_count;
  if (end_pegs == 0) return Reason::empty_end;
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
  Search search(start, end, limits, progress);
  return search.run();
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
