// SPDX-License-Identifier: MIT
// The parents are taken in chunks; every thread makes the children of its share of a chunk and
// hands each child key to the slice its hash names; then each thread sorts what its slices got
// and merges it into them. Memory holds the levels and one chunk's children, however wide a
// level gets.
#include "solve/levels.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "solve/row_children.h"

namespace solve {

namespace {

// Each jump's mask under each symmetry, and the jumps in groups that make the same step:
// holes are numbered row by row, so the jumps of one group lie at fixed offsets from their from
// hole, and shifts of the board find all of a group's legal jumps at once.
struct JumpGroup {
    int over = 0, to = 0;                         // offsets from the from hole, in hole indices
    Bits from = 0;                                // the holes the group's jumps start from
    std::array<std::uint8_t, hole_count> jump{};  // from hole -> index in JumpImages::jumps
    // The board shifted so that the over and to holes stand on their from holes: right by the
    // first of each pair, then left by the second (one of them is 0).
    int over_right = 0, over_left = 0, to_right = 0, to_left = 0;
    Bits legal(Bits b) const {
        return from & b & ((b >> over_right) << over_left) & ~((b >> to_right) << to_left);
    }
};

struct JumpImages {
    std::vector<Jump> jumps;
    std::vector<std::array<Bits, symmetry_count>> images;
    std::vector<JumpGroup> groups;
};

const JumpImages& jump_images() {
    static const JumpImages t = [] {
        const Geometry& geo = geometry();
        JumpImages j;
        j.jumps = geo.jumps;
        for (std::size_t m = 0; m < j.jumps.size(); ++m) {
            const Jump& jump = j.jumps[m];
            std::array<Bits, symmetry_count> im{};
            for (int g = 0; g < symmetry_count; ++g) im[g] = geo.transform(g, jump.mask);
            j.images.push_back(im);
            const int over = jump.over - jump.from, to = jump.to - jump.from;
            auto group = std::find_if(j.groups.begin(), j.groups.end(),
                                      [&](const JumpGroup& g) { return g.over == over && g.to == to; });
            if (group == j.groups.end()) {
                j.groups.push_back({over, to, 0, {}});
                group = j.groups.end() - 1;
            }
            group->over_right = std::max(over, 0);
            group->over_left = std::max(-over, 0);
            group->to_right = std::max(to, 0);
            group->to_left = std::max(-to, 0);
            group->from |= hole_bit(jump.from);
            group->jump[static_cast<std::size_t>(jump.from)] = static_cast<std::uint8_t>(m);
        }
        return j;
    }();
    return t;
}

// Sorts a slice's keys (27 bits) in three passes of 9 bits: linear, and quicker than a
// comparison sort on the many keys a chunk brings.
void radix_sort(std::vector<Low>& keys, std::vector<Low>& scratch) {
    if (keys.size() < 4096) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    constexpr int digit_bits = 9;
    constexpr std::size_t digits = std::size_t{1} << digit_bits;
    scratch.resize(keys.size());
    std::vector<std::size_t> count(digits);
    for (int shift = 0; shift < low_bits; shift += digit_bits) {
        std::fill(count.begin(), count.end(), 0);
        for (Low k : keys) ++count[(k >> shift) & (digits - 1)];
        std::size_t at = 0;
        for (auto& c : count) {
            const std::size_t n = c;
            c = at;
            at += n;
        }
        for (Low k : keys) scratch[count[(k >> shift) & (digits - 1)]++] = k;
        keys.swap(scratch);
    }
}

// Pieces of the parents taken in one chunk: part of a slice.
struct Span {
    const Low* data;
    std::size_t size;
    std::size_t slice;
};

void give_back_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

Bits key_for(Bits b, const Reduction& reduction) {
    return reduction.complement_keys ? canonical(all_holes & ~b, reduction.group) : canonical(b, reduction.group);
}

Bits position_of(Bits key, const Reduction& reduction) { return reduction.complement_keys ? all_holes & ~key : key; }

Level Level::of(Bits key) {
    Level level;
    const Bits m = mix_key(key);
    level.slices[slice_of_mixed(m)].push_back(low_of_mixed(m));
    return level;
}

std::size_t Level::size() const {
    if (thin || dense) return dense_size;
    std::size_t n = 0;
    for (const auto& s : slices) n += s.size();
    return n;
}

std::size_t Level::bytes() const {
    std::size_t n = (dense ? dense->bytes() : 0) + (thin ? thin->bytes() : 0);
    for (const auto& s : slices) n += s.capacity() * sizeof(Low);
    return n;
}

bool Level::contains(Bits key) const {
    if (thin) return thin->contains(key);
    if (dense) return dense->contains(key);
    const Bits m = mix_key(key);
    const auto& s = slices[slice_of_mixed(m)];
    return std::binary_search(s.begin(), s.end(), low_of_mixed(m));
}

namespace {

// No position has more children than the board has jumps.
constexpr std::size_t jump_count = peg::jump_count;
static_assert(jump_count <= 96 && jump_count < DenseSet::batch);
using JumpMasks = std::array<std::array<Bits, symmetry_count>, 96>;

// What a reduction's children are made with: each jump's mask under each symmetry of the group,
// and which of the pagoda sets that image of the jump takes one peg from, or two (no jump adds
// a peg to a set without taking one from it, so a set's count drops by 0, 1 or 2).
struct ChildTables {
    JumpMasks images{};
    std::array<std::array<std::uint64_t, symmetry_count>, 96> takes_one{}, takes_two{};
};

ChildTables child_tables(const Reduction& reduction) {
    if (reduction.pagodas.size() > 64) throw std::logic_error("more than 64 pagoda sets");
    const Geometry& geo = geometry();
    const JumpImages& tables = jump_images();
    ChildTables t;
    for (std::size_t m = 0; m < tables.jumps.size(); ++m) {
        const Jump& j = tables.jumps[m];
        for (std::size_t k = 0; k < reduction.group.size(); ++k) {
            const auto g = static_cast<std::size_t>(reduction.group[k]);
            t.images[m][k] = tables.images[m][g];
            const Bits from_over = hole_bit(geo.symmetry[g][j.from]) | hole_bit(geo.symmetry[g][j.over]);
            const Bits to = hole_bit(geo.symmetry[g][j.to]);
            for (std::size_t i = 0; i < reduction.pagodas.size(); ++i) {
                const Bits p = reduction.pagodas[i];
                const int drop = peg_count(from_over & p) - peg_count(to & p);
                if (drop == 1) t.takes_one[m][k] |= std::uint64_t{1} << i;
                if (drop == 2) t.takes_two[m][k] |= std::uint64_t{1} << i;
            }
        }
    }
    return t;
}

// What a kept child is handed on as: its key (its least image), or the child itself, when the
// parents hold every image of theirs (the images of the children then come from the images of
// the parents).
enum class Emit { key, child };

// Makes the kept children of one parent at a time; one to a thread. A child a level holds
// every image of is kept when any image passes the pagoda sets, so that its images are too.
class ChildMaker {
public:
    ChildMaker(const Reduction& reduction, const ChildTables& tables, Emit emit = Emit::key)
        : reduction_(reduction),
          tables_(tables),
          emit_(emit),
          n_group_(reduction.group.size()),
          images_tested_(reduction.any_image || emit != Emit::key ? n_group_ : 1) {}

    // Calls add(key) for each child of position b that the reduction keeps; gives their number.
    template <class Add>
    std::size_t children(Bits b, Add&& add) {
        const Geometry& geo = geometry();
        const Reduction& reduction = reduction_;
        std::size_t made = 0;
        im_[0] = b;  // the group's first element is the identity
        // A child alone needs the parent's other images only when the child itself fails.
        if (emit_ != Emit::child)
            for (std::size_t k = 1; k < n_group_; ++k) im_[k] = geo.transform(reduction.group[k], b);
        // For each image of b, the sets it has no peg to spare in, or one: that image of a
        // child fails a set of the first kind when its jump takes a peg from it, and of the
        // second when it takes two. An image already short in a set (b kept for another of its
        // images) fails for every child. Worked out for an image when first needed.
        known_images_ = 0;
        if (n_group_ == 1) spare_of_image(0);
        for (const JumpGroup& group : jump_images().groups) {
            Bits legal = group.legal(b);
            for (; legal; legal &= legal - 1) {
                const std::size_t m = group.jump[static_cast<std::size_t>(std::countr_zero(legal))];
                const auto& jm = tables_.images[m];
                auto passes_image = [&](std::size_t k) {
                    if (!(known_images_ >> k & 1)) {
                        if (emit_ == Emit::child && k > 0) im_[k] = geo.transform(reduction.group[k], b);
                        spare_of_image(k);
                    }
                    return !short_of_pegs_[k] && !(tables_.takes_two[m][k] & tight_[k]) &&
                           !(tables_.takes_one[m][k] & none_spare_[k]);
                };
                auto key_of = [&](Bits c) { return reduction.complement_keys ? all_holes & ~c : c; };
                if (n_group_ == 1) {
                    if (short_of_pegs_[0] || (tables_.takes_two[m][0] & tight_[0]) ||
                        (tables_.takes_one[m][0] & none_spare_[0]))
                        continue;
                    ++made;
                    add(key_of(b ^ jm[0]));
                    continue;
                }
                bool keep = passes_image(0);
                for (std::size_t k = 1; k < images_tested_ && !keep; ++k) keep = passes_image(k);
                if (!keep) continue;
                ++made;
                if (emit_ == Emit::child) {
                    add(key_of(b ^ jm[0]));
                    continue;
                }
                Bits least = im_[0] ^ jm[0], most = least;
                for (std::size_t k = 1; k < n_group_; ++k) {
                    const Bits c = im_[k] ^ jm[k];
                    least = std::min(least, c);
                    most = std::max(most, c);
                }
                // The complement's least image is the complement of the most.
                add(reduction.complement_keys ? all_holes & ~most : least);
            }
        }
        return made;
    }

private:
    void spare_of_image(std::size_t k) {
        std::uint64_t none_spare = 0, one_spare = 0;
        bool short_of_pegs = false;
        for (std::size_t i = 0; i < reduction_.pagodas.size(); ++i) {
            const int spare = peg_count(im_[k] & reduction_.pagodas[i]) - reduction_.need[i];
            short_of_pegs |= spare < 0;
            none_spare |= std::uint64_t{spare == 0} << i;
            one_spare |= std::uint64_t{spare == 1} << i;
        }
        short_of_pegs_[k] = short_of_pegs;
        none_spare_[k] = none_spare;
        tight_[k] = none_spare | one_spare;
        known_images_ |= 1u << k;
    }

    const Reduction& reduction_;
    const ChildTables& tables_;
    Emit emit_;
    std::size_t n_group_;
    std::size_t images_tested_;  // with any_image or every image kept, any may pass; else only the child
    std::array<Bits, symmetry_count> im_{};
    std::array<std::uint64_t, symmetry_count> none_spare_{}, tight_{};
    std::array<bool, symmetry_count> short_of_pegs_{};
    unsigned known_images_ = 0;  // the images whose spare pegs are worked out, one bit each
};

// The parents in pieces for threads to take one at a time: a slice of a sparse level, some
// rows of a dense one.
class ParentPieces {
public:
    explicit ParentPieces(const Level& level) : level_(level) {
        if (level.dense) dense_pieces_ = level.dense->index().pieces(std::uint64_t{1} << 16);
    }
    std::size_t count() const { return level_.dense ? dense_pieces_.size() : slice_count; }
    // Calls f(row) for each row of piece k of a dense level.
    template <class F>
    void visit_rows(std::size_t k, F&& f) const {
        level_.dense->index().for_each_row(dense_pieces_[k], f);
    }
    // Calls f(key) for each parent of piece k.
    template <class F>
    void visit(std::size_t k, F&& f) const {
        if (level_.dense) {
            level_.dense->index().for_each_row(dense_pieces_[k],
                                               [&](const DenseIndex::Row& row) { level_.dense->for_each_in(row, f); });
            return;
        }
        for (Low low : level_.slices[k]) f(key_at(k, low));
    }

private:
    const Level& level_;
    std::vector<DenseIndex::Piece> dense_pieces_;
};

// Runs work(piece, thread) for every piece on `threads` threads, each taking the next piece left.
template <class F>
void for_pieces(std::size_t pieces, std::size_t threads, const std::atomic<bool>* cancel, F&& work) {
    std::atomic<std::size_t> next{0};
    run_threads(threads, [&](std::size_t t) {
        for (std::size_t k = next++; k < pieces; k = next++) {
            check_stop(cancel);
            work(k, t);
        }
    });
}

// A thread for every 16,384 parents: each thread makes a slice's buffers and hands its
// children to the others, so a small level on all cores spends more in the system (threads
// started, memory passed between their heaps) than in its work: the hardest loss, whose
// levels the weighted pagoda functions keep under a million positions, took 1.4 s of system
// time on 15 threads a level, 0.2 s so.
constexpr std::size_t parents_a_thread = std::size_t{1} << 14;
std::size_t threads_for(const Level& parents, const ExpandOptions& options) {
    return std::clamp<std::size_t>(parents.size() / parents_a_thread, 1, std::max<std::size_t>(1, options.threads));
}

// Calls take(keys, n) with the kept children of the parents visit(f) calls f(key) with, a batch
// at a time.
template <class Visit, class Take>
void children_in_batches(Visit&& visit, const Reduction& reduction, ChildMaker& maker, Take&& take) {
    std::array<Bits, DenseSet::batch> keys;
    std::size_t n = 0;
    visit([&](Bits key) {
        maker.children(position_of(key, reduction), [&](Bits child) { keys[n++] = child; });
        if (n + jump_count > keys.size()) {
            take(keys.data(), n);
            n = 0;
        }
    });
    take(keys.data(), n);
}

// A level keyed with no symmetry holds every image of its positions, as does a dense level that
// was made so.
bool holds_every_image(const Level& level, const Reduction& reduction) {
    return reduction.group.size() == 1 || !level.images.empty();
}

// Whether the children of `parents` are made a row at a time: a new set of row tables takes
// tens of milliseconds to build (seconds without optimisation), which only a level of some
// size wins back; a smaller one goes a board at a time.
constexpr std::size_t rows_pay_from_positions = std::size_t{1} << 18;
bool rows_pay(const Level& parents, const Reduction& reduction) {
    return parents.dense && holds_every_image(parents, reduction) && parents.size() >= rows_pay_from_positions;
}

// Sets every image of each board of `set`, on all threads: a level of keys made one of every
// image. Most children come many times over, so this costs less than setting every image of
// each as it comes. A thread may meet a board another has just set, an image itself.
void add_images(DenseSet& set, const std::vector<int>& group, std::size_t threads, const std::atomic<bool>* cancel) {
    const Geometry& geo = geometry();
    const std::vector<DenseIndex::Piece> pieces = set.index().pieces(std::uint64_t{1} << 16);
    for_pieces(pieces.size(), threads, cancel, [&](std::size_t k, std::size_t) {
        std::array<Bits, DenseSet::batch> images;
        std::size_t n = 0;
        set.index().for_each_row(pieces[k], [&](const DenseIndex::Row& row) {
            set.for_each_in<true>(row, [&](Bits b) {
                for (std::size_t g = 1; g < group.size(); ++g) {
                    images[n++] = geo.transform(group[g], b);
                    if (n == images.size()) {
                        set.insert(images.data(), n);
                        n = 0;
                    }
                }
            });
        });
        set.insert(images.data(), n);
    });
}

// Whether the dense levels of a reduction hold every image of their positions. A mirror's two
// images double a dense level's boards, and rows make their children for about half the cost of
// a key's, the more so where jumps stay within the low holes: the wins from starts on a mirror
// line take a third less CPU, its losses as much as before. The standard board's eight images
// would cost twice what its keys do.
constexpr std::size_t most_images = 2;
bool dense_keeps_images(const Reduction& reduction) { return reduction.group.size() <= most_images; }

// The children of `parents` as a bit set over `index`.
Level make_dense_children(const Level& parents, const Reduction& reduction, const ExpandOptions& options,
                          MemoryBudget& budget, const DenseIndex& index) {
    budget.need(options.kept_bytes + parents.bytes() + DenseSet::bytes_for(index));
    check_stop(options.cancel);
    Level next;
    const std::size_t threads = threads_for(parents, options);
    next.dense = std::make_shared<DenseSet>(index, threads);
    if (dense_keeps_images(reduction)) next.images = reduction.group;
    DenseSet& set = *next.dense;
    const ParentPieces pieces(parents);
    const ChildTables tables = child_tables(reduction);
    const Emit emit = !next.images.empty() && holds_every_image(parents, reduction) ? Emit::child : Emit::key;
    const bool by_rows = rows_pay(parents, reduction);
    if (by_rows) budget.need(options.kept_bytes + parents.bytes() + set.bytes() + RowTables::bytes_with(reduction));
    const std::shared_ptr<const RowTables> rows = by_rows ? RowTables::of(reduction) : nullptr;
    std::vector<std::unique_ptr<ChildMaker>> makers(threads);
    for_pieces(pieces.count(), threads, options.cancel, [&](std::size_t k, std::size_t t) {
        if (!makers[t]) makers[t] = std::make_unique<ChildMaker>(reduction, tables, emit);
        auto insert = [&](const Bits* keys, std::size_t n) { set.insert(keys, n); };
        if (!rows) {
            children_in_batches([&](auto&& f) { pieces.visit(k, f); }, reduction, *makers[t], insert);
            return;
        }
        // Rows full enough are worked a word at a time, the others a board at a time.
        RowChildren by_rows(*rows, *parents.dense);
        auto visit = [&](auto&& f) {
            pieces.visit_rows(k, [&](const DenseIndex::Row& row) {
                if (by_rows.worth_it(row))
                    by_rows.add(row, set);
                else
                    parents.dense->for_each_in(row, f);
            });
        };
        children_in_batches(visit, reduction, *makers[t], insert);
    });
    if (!next.images.empty() && emit == Emit::key) add_images(set, next.images, threads, options.cancel);
    next.dense_size = positions_in(set, next.images, threads);
    return next;
}

// Whether a child of `parents` lies on `other`, looked up one by one: for a dense level on
// either side, where nothing needs sorting. Children of boards that stand for every image of
// theirs are boards too, found in a level that holds every image; in one of keys, only the
// keys among the parents are worked, and their children's keys looked up.
bool meets_directly(const Level& parents, const Reduction& reduction, const ExpandOptions& options,
                    MemoryBudget& budget, const Level& other, Bits& found) {
    const ParentPieces pieces(parents);
    std::atomic<bool> met{false};
    std::atomic<Bits> met_key{0};
    const ChildTables tables = child_tables(reduction);
    const bool images_on_both =
        parents.dense && holds_every_image(parents, reduction) && other.dense && holds_every_image(other, reduction);
    const bool keys_of_images = parents.dense && !parents.images.empty() && reduction.group.size() > 1 && !images_on_both;
    const bool by_rows = images_on_both && rows_pay(parents, reduction);
    if (by_rows) budget.need(options.kept_bytes + parents.bytes() + RowTables::bytes_with(reduction));
    const std::shared_ptr<const RowTables> rows = by_rows ? RowTables::of(reduction) : nullptr;
    for_pieces(pieces.count(), threads_for(parents, options), options.cancel, [&](std::size_t k, std::size_t) {
        if (met.load(std::memory_order_relaxed)) return;
        ChildMaker maker(reduction, tables, images_on_both ? Emit::child : Emit::key);
        std::optional<RowChildren> by_rows;
        if (rows) by_rows.emplace(*rows, *parents.dense);
        auto visit = [&](auto&& f) {
            if (keys_of_images)
                return pieces.visit(k, [&](Bits key) {
                    if (canonical(key, reduction.group) == key) f(key);
                });
            if (!rows) return pieces.visit(k, f);
            pieces.visit_rows(k, [&](const DenseIndex::Row& row) {
                Bits key = 0;
                if (met.load(std::memory_order_relaxed)) return;
                if (!by_rows->worth_it(row)) return parents.dense->for_each_in(row, f);
                if (!by_rows->meet(row, *other.dense, key)) return;
                met_key = key;
                met = true;
            });
        };
        children_in_batches(visit, reduction, maker, [&](const Bits* keys, std::size_t n) {
            const std::size_t at =
                other.dense ? other.dense->find_any(keys, n)
                            : static_cast<std::size_t>(
                                  std::find_if(keys, keys + n, [&](Bits key) { return other.contains(key); }) - keys);
            if (at < n) {
                met_key = keys[at];
                met = true;
            }
        });
    });
    found = met_key;
    return met;
}

// The children of `parents`, either merged into `next` or, with `meet`, looked up in it slice
// by slice and not kept; gives true at the first one found there, with its key in `found`.
// Keys to a cache line.
constexpr std::size_t staged_keys = 64 / sizeof(Low);
// Chunks beyond this many to a level make a level's build crawl.
constexpr std::size_t most_chunks = 32;
// Children a chunk makes at the most, in bytes: beyond it a chunk only adds to the peak (the
// widest sparse levels come last, beside all the others) and its buffers miss the caches.
constexpr std::size_t most_chunk_bytes = std::size_t{64} << 20;

bool make_children(Level& parents, const Reduction& reduction, const ExpandOptions& options, MemoryBudget& budget,
                   const LevelProgressFn& progress, Level& next, const Level* meet, Bits& found) {
    const ChildTables tables = child_tables(reduction);

    const std::size_t parent_count = parents.size();
    const std::size_t threads = threads_for(parents, options);
    std::atomic<bool> met{false};
    std::atomic<Bits> met_key{0};
    // buffers[t][s]: keys made by thread t for slice s, one chunk at a time.
    std::vector<std::vector<std::vector<Low>>> buffers(threads, std::vector<std::vector<Low>>(slice_count));
    // Children a parent has, as the last chunk had them (at first, more than most levels
    // have), to size the next chunk and its buffers.
    double children_per_parent = 16;
    // New positions the last chunk's parents added to the level, a parent; below 0 before the
    // first chunk.
    double new_per_parent = -1;
    std::vector<std::size_t> made(threads);
    std::size_t first_slice = 0;
    while (first_slice < slice_count) {
        // Unless told its size, a chunk takes a third of what memory the levels leave (the rest
        // is for sorting and merging it), at most a quarter of all and `most_chunk_bytes`; fewer, larger chunks mean
        // fewer merges.
        const std::size_t held = options.kept_bytes + parents.bytes() + 2 * next.bytes();
        const std::size_t room = std::min(
            {budget.usable() > held ? (budget.usable() - held) / 3 : 0, budget.usable() / 4, most_chunk_bytes});
        const std::size_t chunk_children =
            options.chunk_children > 0 ? options.chunk_children : std::max<std::size_t>(room / sizeof(Low), 4096);
        const std::size_t chunk_parents =
            std::max(threads, static_cast<std::size_t>(static_cast<double>(chunk_children) / children_per_parent));
        // Each chunk merges into every slice of the new level, so chunks many times smaller
        // than the level make the work grow with the square of its size: then the whole new
        // level, at its size so far, must fit beside one chunk of an eighth of it, or the level
        // is out of reach and the budget says so after the first chunk rather than after hours.
        // The level's size is projected from what the last chunk added to it: repeats only
        // grow as the level fills, so the parents left add no more a parent.
        if (!meet && options.chunk_children == 0 && chunk_parents * most_chunks < parent_count && new_per_parent >= 0) {
            std::size_t left = 0;
            for (std::size_t s = first_slice; s < slice_count; ++s) left += parents.slices[s].size();
            const auto projected = static_cast<std::size_t>(static_cast<double>(left * sizeof(Low)) * new_per_parent);
            const std::size_t whole = options.kept_bytes + parents.bytes() + next.bytes() + projected + projected / 8;
            if (whole > budget.usable()) throw OutOfMemory(budget.resident_for(whole), budget.cap(), true);
        }
        const std::size_t size_before = next.size();
        // Whole slices up to a chunk's worth of parents; a slice larger than that alone.
        std::vector<Span> spans;
        std::size_t in_chunk = 0;
        std::size_t last_slice = first_slice;
        while (last_slice < slice_count &&
               (spans.empty() || in_chunk + parents.slices[last_slice].size() <= chunk_parents)) {
            const auto& s = parents.slices[last_slice];
            spans.push_back({s.data(), s.size(), last_slice});
            in_chunk += s.size();
            ++last_slice;
        }
        // Children, the sorted copies of one slice's share and the merge of a slice: all at
        // most a few chunks' worth of keys beside the levels themselves.
        const auto chunk_bytes =
            static_cast<std::size_t>(static_cast<double>(in_chunk * sizeof(Low)) * children_per_parent * 1.25);
        budget.need(options.kept_bytes + parents.bytes() + next.bytes() + chunk_bytes +
                    threads * (3 * chunk_bytes / slice_count + next.bytes() / slice_count));
        check_stop(options.cancel);

        run_threads(threads, [&](std::size_t t) {
            const std::size_t first = in_chunk * t / threads, last = in_chunk * (t + 1) / threads;
            auto& out = buffers[t];
            std::size_t made_here = 0;  // counted locally: neighbouring counters share a cache line
            // Room for a fair share, so that no buffer doubles far past what it holds.
            const auto share =
                static_cast<std::size_t>(static_cast<double>(last - first) * children_per_parent * 1.25 / slice_count) +
                16;
            for (auto& buffer : out) buffer.reserve(share);
            // Children go to their slices' buffers a cache line at a time: written one by one,
            // each would land on another of a thousand lines and pages, and the stores would
            // wait on memory.
            std::vector<Low> staged(slice_count * staged_keys);
            std::vector<std::uint8_t> fill(slice_count);
            auto add = [&](Bits key) {
                const Bits m = mix_key(key);
                const std::size_t s = slice_of_mixed(m);
                Low* line = &staged[s * staged_keys];
                line[fill[s]++] = low_of_mixed(m);
                if (fill[s] == staged_keys) {
                    out[s].insert(out[s].end(), line, line + staged_keys);
                    fill[s] = 0;
                }
            };
            ChildMaker maker(reduction, tables);
            std::size_t at = 0;  // index of the first parent of the current span
            for (const Span& span : spans) {
                const std::size_t lo = std::max(first, at), hi = std::min(last, at + span.size);
                for (std::size_t i = lo; i < hi; ++i) {
                    if (((i - lo) & 0xfff) == 0) check_stop(options.cancel);
                    made_here += maker.children(position_of(key_at(span.slice, span.data[i - at]), reduction), add);
                }
                at += span.size;
            }
            for (std::size_t s = 0; s < slice_count; ++s)
                out[s].insert(out[s].end(), &staged[s * staged_keys], &staged[s * staged_keys] + fill[s]);
            made[t] = made_here;
        });
        std::size_t children = 0;
        for (std::size_t m : made) children += m;
        if (in_chunk > 0)
            children_per_parent = std::max(1.0, static_cast<double>(children) / static_cast<double>(in_chunk));
        if (options.release_parents)
            for (std::size_t s = first_slice; s < last_slice; ++s) std::vector<Low>().swap(parents.slices[s]);
        run_threads(threads, [&](std::size_t t) {
            std::vector<Low> got, scratch, merged;
            for (std::size_t s = t; s < slice_count; s += threads) {
                check_stop(options.cancel);
                std::size_t total = 0;
                for (std::size_t u = 0; u < threads; ++u) total += buffers[u][s].size();
                if (total == 0) continue;
                got.clear();
                got.reserve(total);
                for (std::size_t u = 0; u < threads; ++u) {
                    got.insert(got.end(), buffers[u][s].begin(), buffers[u][s].end());
                    std::vector<Low>().swap(buffers[u][s]);
                }
                radix_sort(got, scratch);
                got.erase(std::unique(got.begin(), got.end()), got.end());
                if (meet) {
                    const auto& other = meet->slices[s];
                    std::vector<Low> common;
                    std::set_intersection(got.begin(), got.end(), other.begin(), other.end(),
                                          std::back_inserter(common));
                    if (!common.empty()) {
                        met_key = key_at(s, common.front());
                        met = true;
                    }
                    continue;
                }
                auto& slice = next.slices[s];
                if (slice.empty()) {
                    slice.assign(got.begin(), got.end());
                    continue;
                }
                merged.clear();
                merged.reserve(slice.size() + got.size());
                std::set_union(slice.begin(), slice.end(), got.begin(), got.end(), std::back_inserter(merged));
                slice.swap(merged);
                std::vector<Low>().swap(merged);
            }
        });
        // The chunk's buffers and the slices' old arrays, freed in the middle of the heap,
        // go back to the system: the cap is for what is resident.
        give_back_free_memory();
        if (met) {
            found = met_key;
            return true;
        }
        if (progress) progress(next.size());
        if (in_chunk > 0)
            new_per_parent = static_cast<double>(next.size() - size_before) / static_cast<double>(in_chunk);
        first_slice = last_slice;
    }
    return false;
}

}  // namespace

Level expand(Level& parents, const Reduction& reduction, const ExpandOptions& options, MemoryBudget& budget,
             const LevelProgressFn& progress) {
    if (parents.thin) throw std::logic_error("a thin level is only looked up");
    if (options.dense || parents.dense) {
        if (!options.dense) throw std::logic_error("the children of a dense level need an index");
        Level next = make_dense_children(parents, reduction, options, budget, *options.dense);
        if (progress) progress(next.size());
        return next;
    }
    Level next;
    Bits unused = 0;
    make_children(parents, reduction, options, budget, progress, next, nullptr, unused);
    return next;
}

bool meets(Level& parents, const Reduction& reduction, const ExpandOptions& options, MemoryBudget& budget,
           const Level& other, Bits& key) {
    if (parents.thin || other.thin) throw std::logic_error("a thin level is only looked up");
    if (parents.dense || other.dense) return meets_directly(parents, reduction, options, budget, other, key);
    Level none;
    return make_children(parents, reduction, options, budget, nullptr, none, &other, key);
}

// By Burnside's lemma, the mean over the group of the boards each symmetry leaves as they are.
// Those are the unions of its cycles on the holes, few beside the level (2^22 at most, of every
// peg count), so they are looked up one by one.
std::size_t positions_in(const DenseSet& set, const std::vector<int>& group, std::size_t threads) {
    std::size_t boards = set.count(threads);
    if (group.size() <= 1) return boards;
    const DenseIndex& index = set.index();
    const Geometry& geo = geometry();
    for (std::size_t k = 1; k < group.size(); ++k) {
        const auto& image = geo.symmetry[static_cast<std::size_t>(group[k])];
        std::vector<Bits> cycles;
        Bits seen = 0;
        for (int i = 0; i < hole_count; ++i) {
            if (seen >> i & 1) continue;
            Bits cycle = 0;
            for (int h = i; !(cycle >> h & 1); h = image[static_cast<std::size_t>(h)]) cycle |= hole_bit(h);
            seen |= cycle;
            cycles.push_back(cycle);
        }
        // Holes in the cycles from c on, to stop early where too few are left.
        std::vector<int> holes_from(cycles.size() + 1, 0);
        for (std::size_t c = cycles.size(); c-- > 0;) holes_from[c] = holes_from[c + 1] + peg_count(cycles[c]);
        // The choices for the first cycles are pieces for the threads to share.
        const std::size_t split = std::min<std::size_t>(cycles.size(), 6);
        std::atomic<std::size_t> fixed{0};
        for_pieces(std::size_t{1} << split, threads, nullptr, [&](std::size_t piece, std::size_t) {
            Bits start = 0;
            for (std::size_t c = 0; c < split; ++c)
                if (piece >> c & 1) start |= cycles[c];
            std::size_t n = 0;
            auto walk = [&](auto&& self, std::size_t c, Bits board, int left) -> void {
                if (left == 0) {
                    n += position_class(board) == index.position_class() && set.contains(board);
                    return;
                }
                if (left > holes_from[c]) return;
                const int size = peg_count(cycles[c]);
                if (size <= left) self(self, c + 1, board | cycles[c], left - size);
                self(self, c + 1, board, left);
            };
            const int left = index.pegs() - peg_count(start);
            if (left >= 0) walk(walk, split, start, left);
            fixed += n;
        });
        boards += fixed;
    }
    return boards / group.size();
}

void keep_keys_alone(Level& level, std::size_t threads) {
    if (!level.dense || level.images.size() < 2) return;
    DenseSet& set = *level.dense;
    const std::vector<int>& group = level.images;
    const std::vector<DenseIndex::Piece> pieces = set.index().pieces(std::uint64_t{1} << 16);
    // A board's fate is its own: a thread that reads a bit another has cleared would clear it too.
    for_pieces(pieces.size(), std::max<std::size_t>(1, threads), nullptr, [&](std::size_t k, std::size_t) {
        set.index().for_each_row(pieces[k], [&](const DenseIndex::Row& row) {
            set.for_each_in<true>(row, [&](Bits b) {
                if (canonical(b, group) != b) set.erase(b);
            });
        });
    });
    level.images.clear();
}

Level sample_of(const Level& level, std::size_t want, std::size_t threads) {
    // The keys whose mixed form lies below a cut, the same whether the level is a bit set or
    // sorted slices: those of whole slices and the first part of one.
    const std::size_t size = level.size();
    constexpr Bits all_mixed = Bits{1} << hole_count;
    const Bits cut = want >= size ? all_mixed
                                  : static_cast<Bits>(static_cast<double>(all_mixed) * static_cast<double>(want) /
                                                      static_cast<double>(size));
    const std::size_t cut_slice = slice_of_mixed(cut);
    Level sample;
    if (!level.dense) {
        for (std::size_t s = 0; s < cut_slice; ++s) sample.slices[s] = level.slices[s];
        if (cut_slice < slice_count) {
            const auto& s = level.slices[cut_slice];
            sample.slices[cut_slice].assign(s.begin(), std::lower_bound(s.begin(), s.end(), low_of_mixed(cut)));
        }
        return sample;
    }
    const ParentPieces pieces(level);
    std::vector<std::vector<Bits>> picked(threads);
    for_pieces(pieces.count(), threads, nullptr, [&](std::size_t k, std::size_t t) {
        pieces.visit(k, [&](Bits key) {
            const Bits m = mix_key(key);
            if (m < cut && (level.images.size() < 2 || canonical(key, level.images) == key)) picked[t].push_back(m);
        });
    });
    for (const auto& p : picked)
        for (Bits m : p) sample.slices[slice_of_mixed(m)].push_back(low_of_mixed(m));
    for (std::size_t s = 0; s <= std::min(cut_slice, slice_count - 1); ++s)
        std::sort(sample.slices[s].begin(), sample.slices[s].end());
    return sample;
}

}  // namespace solve
