// SPDX-License-Identifier: MIT
// Levels of positions with the same number of pegs, as sorted arrays of board keys, and the
// parallel step from one level to the next.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "solve/board_bits.h"
#include "solve/dense_level.h"
#include "solve/run_control.h"

namespace solve {

// A level is split into slices so that threads can build and search slices of their own. A
// key (37 bits) is first scrambled by an invertible mix: its top 10 bits name the slice and its
// low 27 bits are what the slice keeps, sorted and without repeats. So a level takes 4 bytes a
// position, and the part of a chunk one slice gets is small enough to sort within a core's
// own cache.
inline constexpr int slice_bits = 10;
inline constexpr std::size_t slice_count = std::size_t{1} << slice_bits;
inline constexpr int low_bits = hole_count - slice_bits;
using Low = std::uint32_t;
static_assert(low_bits <= 32);

// Multiplying by an odd number and x ^= x >> shift can both be undone on the board's bits;
// the product carries every bit of the key into the top ones, which pick the slice. The shift
// is half the board, so that the top half reaches the bottom one. Inline: every child is mixed.
namespace key_mixing {
// The inverse of an odd number modulo 2^64, and so modulo 2^hole_count (Newton's iteration).
constexpr Bits inverse_of(Bits odd) {
    Bits x = odd;
    for (int i = 0; i < 6; ++i) x *= 2 - odd * x;
    return x;
}
inline constexpr Bits mask = (Bits{1} << hole_count) - 1;
inline constexpr Bits a = 0x9e3779b97f4a7c15ull, b = 0xbf58476d1ce4e5b9ull;  // odd
inline constexpr Bits a_inverse = inverse_of(a), b_inverse = inverse_of(b);
static_assert(a_inverse * a == 1 && b_inverse * b == 1);
inline constexpr int shift = (hole_count + 1) / 2;
}  // namespace key_mixing

inline Bits mix_key(Bits key) {
    using namespace key_mixing;
    Bits m = (key * a) & mask;
    m ^= m >> shift;
    return (m * b) & mask;
}

inline Bits unmix_key(Bits mixed) {
    using namespace key_mixing;
    Bits m = (mixed * b_inverse) & mask;
    // x ^= x >> s undone: the same with s, 2s, 4s... while any bit is left to reach.
    for (int s = shift; s < hole_count; s *= 2) m ^= m >> s;
    return (m * a_inverse) & mask;
}

inline std::size_t slice_of_mixed(Bits mixed) { return static_cast<std::size_t>(mixed >> low_bits); }
inline Low low_of_mixed(Bits mixed) { return static_cast<Low>(mixed & ((Bits{1} << low_bits) - 1)); }
inline Bits key_at(std::size_t slice, Low low) { return unmix_key(Bits{slice} << low_bits | low); }

// A wide level may instead be a bit set over every board of its peg count and class (`dense`,
// then the slices stay empty): at more than one board in 64 of those, that takes at most twice
// the memory of its keys, and it is made and searched without sorting.
// A dense level of a side keyed under symmetries holds every image of its positions under
// the group (`images`; empty: it holds their keys): the children of its boards are then the
// images of the positions' children, so rows make them a word at a time with no key to work
// out, and a lookup of any image of a board, its key included, finds it. Its size counts each
// position once; its keys are the boards that are their own least image.
// A level that is only looked up from then on may be a thin set of a bit set's boards
// (`thin`, the only form then, with the images the bit set held), which takes less than either.
struct Level {
    std::array<std::vector<Low>, slice_count> slices;
    std::shared_ptr<DenseSet> dense;
    std::size_t dense_size = 0;  // the positions of a dense or thin level
    std::shared_ptr<const ThinSet> thin;
    std::vector<int> images;

    static Level of(Bits key);  // a level of one key
    std::size_t size() const;
    std::size_t bytes() const;  // memory held, capacity included
    bool contains(Bits key) const;
};

// How a child position becomes a key: the least image under `group` (the identity first).
// A child is kept only when it, or with `any_image` one of its images under the group, has at
// least need[k] pegs in pagodas[k] for every k: no jump adds a peg to a pagoda set without
// taking one from it, so fewer could never reach a board with that many there.
// With `complement_keys`, positions are those of the mirror problem and each is kept under the
// key of its complement, the board it stands for; so two searches from either end keep the
// same key for the same board.
struct Reduction {
    std::vector<int> group{0};
    std::vector<Bits> pagodas;
    std::vector<int> need;
    bool any_image = false;
    bool complement_keys = false;
};

// The key of position b, and a position with that key.
Bits key_for(Bits b, const Reduction& reduction);
Bits position_of(Bits key, const Reduction& reduction);

struct ExpandOptions {
    std::size_t threads = 1;
    // Children made at once (8 bytes each); 0: as many as the memory left allows.
    std::size_t chunk_children = 0;
    bool release_parents = false;  // free each part of the parents once its children are made
    std::size_t kept_bytes = 0;    // memory held elsewhere, for the budget
    // Set: the new level is a bit set over this index (it must be the index of the children's
    // keys: their peg count and class). Children of a dense level always make a dense one.
    const DenseIndex* dense = nullptr;
    const std::atomic<bool>* cancel = nullptr;  // set: the work is needless, stop (Cancelled)
};

// Called between chunks with the size the new level has reached.
using LevelProgressFn = std::function<void(std::size_t positions)>;

// Every position one jump from a position of `parents`, reduced; checks `budget` before each
// chunk and the stop flag as it goes.
Level expand(Level& parents, const Reduction& reduction, const ExpandOptions& options, MemoryBudget& budget,
             const LevelProgressFn& progress = nullptr);

// The positions a bit set of every image of each under `group` stands for (no group: its boards).
std::size_t positions_in(const DenseSet& set, const std::vector<int>& group, std::size_t threads);

// A dense level that holds every image of its positions made one of their keys alone, in place,
// on `threads` threads: the same lookups, in less room once made another form.
void keep_keys_alone(Level& level, std::size_t threads);

// Whether a child of `parents` lies on `other`, a level keyed the same way; the new level is
// never held whole, only one chunk of it at a time. Gives true with the first key found.
bool meets(Level& parents, const Reduction& reduction, const ExpandOptions& options, MemoryBudget& budget,
           const Level& other, Bits& key);

// About `want` keys of `level` (all of them when it holds no more), picked by their hash so
// that they are spread over the whole of it.
Level sample_of(const Level& level, std::size_t want, std::size_t threads);

}  // namespace solve
