// SPDX-License-Identifier: MIT
// The tables of the two parts of the board, built once, the groups of each level, and a bit
// set's numbers kept thin.
#include "solve/dense_level.h"

#include <algorithm>
#include <atomic>

#include "solve/run_control.h"

namespace solve {

namespace {

// For every pattern of one part: its place among the patterns of its kind (peg count and
// class) in the low bits and its kind above them; and the patterns of each kind in order.
struct PartTable {
    std::vector<std::uint32_t> info;
    std::vector<std::vector<std::uint32_t>> members;  // by kind: peg count * 16 + class

    PartTable(int holes, int shift, int place_bits) : info(std::size_t{1} << holes), members((holes + 1) * 16) {
        for (std::uint32_t p = 0; p < info.size(); ++p) {
            // The class of a part is the class of the board with only those pegs: the class
            // is made of parities of peg counts, so the two parts' classes add up to the board's.
            const Bits b = Bits{p} << shift;
            const auto kind = static_cast<std::uint32_t>(peg_count(b) * 16 + position_class(b));
            auto& m = members[kind];
            info[p] = kind << place_bits | static_cast<std::uint32_t>(m.size());
            m.push_back(p);
        }
    }
};

constexpr int place_bits = 20;

const PartTable& low_table() {
    static const PartTable t(DenseIndex::low_holes, 0, place_bits);
    return t;
}

const PartTable& high_table() {
    static const PartTable t(DenseIndex::high_holes, DenseIndex::low_holes, place_bits);
    return t;
}

}  // namespace

DenseIndex::DenseIndex(int pegs, int position_class)
    : low_info_(low_table().info.data()), high_info_(high_table().info.data()), pegs_(pegs), class_(position_class) {
    static_assert(place_bits == DenseIndex::place_bits);
    const PartTable& low = low_table();
    const PartTable& high = high_table();
    // The largest kind of the high part holds C(19, 9) / a few patterns: well within the place bits.
    for (int low_pegs = 0; low_pegs <= low_holes; ++low_pegs) {
        const int high_pegs = pegs - low_pegs;
        if (high_pegs < 0 || high_pegs > high_holes) continue;
        for (int low_class = 0; low_class < 16; ++low_class) {
            const auto low_kind = static_cast<std::size_t>(low_pegs * 16 + low_class);
            const auto high_kind = static_cast<std::uint32_t>(high_pegs * 16 + (position_class ^ low_class));
            const auto& lows = low.members[low_kind];
            const auto& highs = high.members[high_kind];
            Group& g = groups_[low_kind];
            g.first = size_;
            g.low_count = static_cast<std::uint32_t>(lows.size());
            g.high_count = static_cast<std::uint32_t>(highs.size());
            g.high_kind = high_kind;
            g.lows = lows.data();
            g.highs = highs.data();
            size_ += std::uint64_t{g.low_count} * g.high_count;
        }
    }
}

std::uint32_t DenseIndex::place_of_high(Bits high) { return high_table().info[high] & place_mask; }

std::vector<DenseIndex::Piece> DenseIndex::pieces(std::uint64_t bits) const {
    std::vector<Piece> out;
    for (std::uint32_t k = 0; k < groups_.size(); ++k) {
        const Group& g = groups_[k];
        if (g.low_count == 0 || g.high_count == 0) continue;
        const auto rows = static_cast<std::uint32_t>(std::max<std::uint64_t>(1, bits / g.high_count));
        for (std::uint32_t r = 0; r < g.low_count; r += rows) out.push_back({k, r, std::min(g.low_count, r + rows)});
    }
    return out;
}

DenseSet::DenseSet(const DenseIndex& index, std::size_t threads)
    : index_(index),
      words_count_((index.size() + 63) / 64),
      words_(std::make_unique<SlotMemory>(words_count_ + 1, SlotMemory::Use::filled, threads)) {}

std::size_t DenseSet::count(std::size_t threads) const {
    std::vector<std::size_t> counts(threads);
    run_threads(threads, [&](std::size_t t) {
        std::size_t n = 0;
        for (std::size_t i = words_count_ * t / threads; i < words_count_ * (t + 1) / threads; ++i)
            n += static_cast<std::size_t>(std::popcount((*words_)[i]));
        counts[t] = n;
    });
    std::size_t n = 0;
    for (std::size_t c : counts) n += c;
    return n;
}

std::size_t ThinSet::bytes_with(const DenseIndex& index, std::size_t count, int block_bits) {
    const std::size_t blocks = static_cast<std::size_t>((index.size() >> block_bits) + 1);
    return count * static_cast<std::size_t>(block_bits / 8) + (blocks + 1) * sizeof(std::uint32_t);
}

int ThinSet::block_bits_for(const DenseIndex& index, std::size_t count) {
    return bytes_with(index, count, 8) <= bytes_with(index, count, 16) ? 8 : 16;
}

std::size_t ThinSet::bytes_for(const DenseIndex& index, std::size_t count) {
    return bytes_with(index, count, block_bits_for(index, count));
}

ThinSet::ThinSet(const DenseSet& set, std::size_t count, std::size_t threads, const std::atomic<bool>* cancel)
    : index_(set.index()), block_bits_(block_bits_for(index_, count)) {
    if (index_.size() >> 32) throw std::logic_error("a thin set of more numbers than its starts count");
    const std::size_t blocks = static_cast<std::size_t>((index_.size() >> block_bits_) + 1);
    const std::size_t words = set.bytes() / sizeof(std::uint64_t);
    const std::size_t words_a_block = (std::size_t{1} << block_bits_) / 64;
    // Threads take runs of blocks of about 2^16 words each, first to count their numbers, then
    // to write them where the counts put them.
    const std::size_t blocks_a_run = std::max<std::size_t>(1, (std::size_t{1} << 16) / words_a_block);
    const std::size_t runs = (blocks + blocks_a_run - 1) / blocks_a_run;
    auto each_run = [&](auto&& work) {
        std::atomic<std::size_t> next{0};
        run_threads(std::max<std::size_t>(1, std::min(threads, runs)), [&](std::size_t) {
            for (std::size_t r = next++; r < runs; r = next++) {
                check_stop(cancel);
                for (std::size_t b = r * blocks_a_run; b < std::min(blocks, (r + 1) * blocks_a_run); ++b)
                    work(b, b * words_a_block, std::min(words, (b + 1) * words_a_block));
            }
        });
    };
    starts_.assign(blocks + 1, 0);
    each_run([&](std::size_t b, std::size_t first, std::size_t last) {
        std::uint32_t n = 0;
        for (std::size_t w = first; w < last; ++w) n += static_cast<std::uint32_t>(std::popcount(set.words()[w]));
        starts_[b + 1] = n;
    });
    for (std::size_t b = 0; b < blocks; ++b) starts_[b + 1] += starts_[b];
    count_ = starts_[blocks];
    if (count_ != count) throw std::logic_error("a thin set of another count than its bit set's");
    if (block_bits_ == 8)
        places8_.resize(count_);
    else
        places16_.resize(count_);
    const std::uint64_t low_mask = (std::uint64_t{1} << block_bits_) - 1;
    each_run([&](std::size_t b, std::size_t first, std::size_t last) {
        std::size_t at = starts_[b];
        for (std::size_t w = first; w < last; ++w)
            for (std::uint64_t bits = set.words()[w]; bits; bits &= bits - 1) {
                const std::uint64_t low = (w * 64 + static_cast<std::uint64_t>(std::countr_zero(bits))) & low_mask;
                if (block_bits_ == 8)
                    places8_[at++] = static_cast<std::uint8_t>(low);
                else
                    places16_[at++] = static_cast<std::uint16_t>(low);
            }
    });
}

bool ThinSet::contains(Bits key) const {
    const std::uint64_t n = index_.rank(key);
    const auto b = static_cast<std::size_t>(n >> block_bits_);
    const std::uint32_t first = starts_[b], last = starts_[b + 1];
    if (block_bits_ == 8)
        return std::binary_search(places8_.begin() + first, places8_.begin() + last, static_cast<std::uint8_t>(n));
    return std::binary_search(places16_.begin() + first, places16_.begin() + last, static_cast<std::uint16_t>(n));
}

}  // namespace solve
