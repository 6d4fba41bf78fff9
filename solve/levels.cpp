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

namespace solve {

namespace {

// Each jump's mask under each symmetry, and the jumps in groups that make the same step:
// holes are numbered row by row, so the jumps of one group lie at fixed offsets from their from
// hole, and shifts of the board find all of a group's legal jumps at once.
struct JumpGroup {
    int over = 0, to = 0;                         // offsets from the from hole, in hole indices
    Bits from = 0;                                // the holes the group's jumps start from
    std::array<std::uint8_t, hole_count> jump{};  // from hole -> index in JumpImages::jumps
};

struct JumpImages {
    std::vector<Jump> jumps;
    std::vector<std::array<Bits, symmetry_count>> images;
    std::vector<JumpGroup> groups;
};

Bits shifted(Bits b, int offset) { return offset >= 0 ? b >> offset : b << -offset; }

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

constexpr Bits key_mask = (Bits{1} << hole_count) - 1;
constexpr Bits mix_a = 0x9e3779b97f4a7c15ull, mix_b = 0xbf58476d1ce4e5b9ull;  // odd

// The inverse of an odd number modulo 2^64, and so modulo 2^37 (Newton's iteration).
constexpr Bits inverse_of(Bits a) {
    Bits x = a;
    for (int i = 0; i < 6; ++i) x *= 2 - a * x;
    return x;
}
static_assert(inverse_of(mix_a) * mix_a == 1 && inverse_of(mix_b) * mix_b == 1);

void give_back_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

bool passes(Bits b, const Reduction& r) {
    for (std::size_t k = 0; k < r.pagodas.size(); ++k)
        if (peg_count(b & r.pagodas[k]) < r.need[k]) return false;
    return true;
}

}  // namespace

Bits key_for(Bits b, const Reduction& reduction) {
    return reduction.complement_keys ? canonical(all_holes & ~b, reduction.group) : canonical(b, reduction.group);
}

Bits position_of(Bits key, const Reduction& reduction) { return reduction.complement_keys ? all_holes & ~key : key; }

// Multiplying by an odd number and x ^= x >> 18 can both be undone on 37 bits; the product
// carries every bit of the key into the top ones, which pick the slice.
Bits mix_key(Bits key) {
    Bits m = (key * mix_a) & key_mask;
    m ^= m >> 18;
    return (m * mix_b) & key_mask;
}

Bits unmix_key(Bits mixed) {
    Bits m = (mixed * inverse_of(mix_b)) & key_mask;
    m ^= m >> 18;
    m ^= m >> 36;
    return (m * inverse_of(mix_a)) & key_mask;
}

Level Level::of(Bits key) {
    Level level;
    const Bits m = mix_key(key);
    level.slices[slice_of_mixed(m)].push_back(low_of_mixed(m));
    return level;
}

std::size_t Level::size() const {
    std::size_t n = 0;
    for (const auto& s : slices) n += s.size();
    return n;
}

std::size_t Level::bytes() const {
    std::size_t n = 0;
    for (const auto& s : slices) n += s.capacity() * sizeof(Low);
    return n;
}

bool Level::contains(Bits key) const {
    const Bits m = mix_key(key);
    const auto& s = slices[slice_of_mixed(m)];
    return std::binary_search(s.begin(), s.end(), low_of_mixed(m));
}

namespace {

// The children of `parents`, either merged into `next` or, with `meet`, looked up in it slice
// by slice and not kept; gives true at the first one found there, with its key in `found`.
// Keys to a cache line.
constexpr std::size_t staged_keys = 64 / sizeof(Low);
// Chunks beyond this many to a level make a level's build crawl.
constexpr std::size_t most_chunks = 32;

bool make_children(Level& parents, const Reduction& reduction, const ExpandOptions& options, MemoryBudget& budget,
                   const LevelProgressFn& progress, Level& next, const Level* meet, Bits& found) {
    const JumpImages& tables = jump_images();
    const Geometry& geo = geometry();
    const std::size_t n_group = reduction.group.size();
    std::array<std::array<Bits, symmetry_count>, 96> images{};  // each jump's mask under the group
    for (std::size_t m = 0; m < tables.jumps.size(); ++m)
        for (std::size_t k = 0; k < n_group; ++k)
            images[m][k] = tables.images[m][static_cast<std::size_t>(reduction.group[k])];

    const std::size_t parent_count = parents.size();
    // Few parents are quicker on one thread than the cost of starting the others.
    const std::size_t threads = parent_count < 4096 ? 1 : std::max<std::size_t>(1, options.threads);
    std::atomic<bool> met{false};
    std::atomic<Bits> met_key{0};
    // buffers[t][s]: keys made by thread t for slice s, one chunk at a time.
    std::vector<std::vector<std::vector<Low>>> buffers(threads, std::vector<std::vector<Low>>(slice_count));
    // Children a parent has, as the last chunk had them (at first, more than most levels
    // have), to size the next chunk and its buffers.
    double children_per_parent = 16;
    std::vector<std::size_t> made(threads);
    std::size_t first_slice = 0;
    while (first_slice < slice_count) {
        // Unless told its size, a chunk takes a third of what memory the levels leave (the rest
        // is for sorting and merging it), at most a quarter of all; fewer, larger chunks mean
        // fewer merges.
        const std::size_t held = options.kept_bytes + parents.bytes() + 2 * next.bytes();
        const std::size_t room =
            std::min(budget.usable() > held ? (budget.usable() - held) / 3 : 0, budget.usable() / 4);
        const std::size_t chunk_children =
            options.chunk_children > 0 ? options.chunk_children : std::max<std::size_t>(room / sizeof(Low), 4096);
        const std::size_t chunk_parents =
            std::max(threads, static_cast<std::size_t>(static_cast<double>(chunk_children) / children_per_parent));
        // Each chunk merges into every slice of the new level, so chunks many times smaller
        // than the level make the work grow with the square of its size: then the whole new
        // level, at its size so far, must fit beside one chunk of an eighth of it, or the level
        // is out of reach and the budget says so at once rather than after hours.
        if (!meet && options.chunk_children == 0 && chunk_parents * most_chunks < parent_count) {
            std::size_t left = 0;
            for (std::size_t s = first_slice; s < slice_count; ++s) left += parents.slices[s].size();
            const auto projected =
                static_cast<std::size_t>(static_cast<double>(left * sizeof(Low)) * children_per_parent);
            budget.need(options.kept_bytes + parents.bytes() + next.bytes() + projected + projected / 8);
        }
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
            std::array<Bits, symmetry_count> im{};
            // The sets a parent has fewer than two pegs to spare in: only those can refuse a
            // child, since a jump takes at most two pegs from a set.
            std::array<Bits, 64> tight_sets{};
            std::array<int, 64> tight_need{};
            std::size_t tight = 0;
            auto passes_tight = [&](Bits c) {
                for (std::size_t k = 0; k < tight; ++k)
                    if (peg_count(c & tight_sets[k]) < tight_need[k]) return false;
                return true;
            };
            std::size_t at = 0;  // index of the first parent of the current span
            for (const Span& span : spans) {
                const std::size_t lo = std::max(first, at), hi = std::min(last, at + span.size);
                for (std::size_t i = lo; i < hi; ++i) {
                    if (((i - lo) & 0xfff) == 0) check_stop(options.cancel);
                    const Bits b = position_of(key_at(span.slice, span.data[i - at]), reduction);
                    im[0] = b;  // the group's first element is the identity
                    for (std::size_t k = 1; k < n_group; ++k) im[k] = geo.transform(reduction.group[k], b);
                    tight = 0;
                    for (std::size_t k = 0; k < reduction.pagodas.size() && tight < tight_sets.size(); ++k)
                        if (peg_count(b & reduction.pagodas[k]) < reduction.need[k] + 2) {
                            tight_sets[tight] = reduction.pagodas[k];
                            tight_need[tight++] = reduction.need[k];
                        }
                    for (const JumpGroup& group : tables.groups) {
                        Bits legal = group.from & b & shifted(b, group.over) & ~shifted(b, group.to);
                        for (; legal; legal &= legal - 1) {
                            const std::size_t m = group.jump[static_cast<std::size_t>(std::countr_zero(legal))];
                            const auto& jm = images[m];
                            if (n_group == 1) {
                                const Bits c = b ^ jm[0];
                                if (tight > 0 && !passes_tight(c)) continue;
                                ++made_here;
                                add(reduction.complement_keys ? all_holes & ~c : c);
                                continue;
                            }
                            Bits least = im[0] ^ jm[0], most = least;
                            bool keep = tight == 0 || passes_tight(least);
                            for (std::size_t k = 1; k < n_group; ++k) {
                                const Bits c = im[k] ^ jm[k];
                                least = std::min(least, c);
                                most = std::max(most, c);
                                if (!keep && reduction.any_image) keep = passes(c, reduction);
                            }
                            // The complement's least image is the complement of the most.
                            if (keep) {
                                ++made_here;
                                add(reduction.complement_keys ? all_holes & ~most : least);
                            }
                        }
                    }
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
        first_slice = last_slice;
    }
    return false;
}

}  // namespace

Level expand(Level& parents, const Reduction& reduction, const ExpandOptions& options, MemoryBudget& budget,
             const LevelProgressFn& progress) {
    Level next;
    Bits unused = 0;
    make_children(parents, reduction, options, budget, progress, next, nullptr, unused);
    return next;
}

bool meets(Level& parents, const Reduction& reduction, const ExpandOptions& options, MemoryBudget& budget,
           const Level& other, Bits& key) {
    Level none;
    return make_children(parents, reduction, options, budget, nullptr, none, &other, key);
}

}  // namespace solve
