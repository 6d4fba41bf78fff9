// SPDX-License-Identifier: MIT
// The children of a dense level made a row at a time: a jump within the low part moves a whole
// row of boards to one row of the next level, a word at a time; other jumps send a row's boards
// to one row each, picked out a word at a time by masks of the high parts they apply to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "solve/dense_level.h"
#include "solve/levels.h"

namespace solve {

// The tables a reduction's rows are worked with: for each jump its parts in the low and high
// holes, and for each pagoda set and count the high parts that hold at least that many of its
// pegs. Positions are boards, or with complement_keys the complements of the boards a dense
// level holds. A level keyed under symmetries is worked when it holds every image of its
// positions: a child is then kept when any of its images passes the sets, that is when it
// passes one of the sets' images under the group (its variants).
class RowTables {
public:
    explicit RowTables(const Reduction& reduction);
    // The tables of a reduction, made at its first use; the last few made are kept.
    static std::shared_ptr<const RowTables> of(const Reduction& reduction);
    // The memory all row tables hold once those of `reduction` are made: what every
    // reduction's share, the tables kept and these.
    static std::size_t bytes_with(const Reduction& reduction);
    std::size_t bytes() const;

private:
    friend class RowChildren;
    // A variant's pagoda sets, as indices into pagodas_, and the pegs they take.
    using Takes = std::vector<std::pair<std::uint8_t, std::uint8_t>>;
    struct JumpParts {
        Bits low_need = 0, low_empty = 0, low_flip = 0;  // of the position, in the low holes
        Bits high_flip = 0;                              // the high holes it flips, shifted down
        const std::uint64_t* high_legal = nullptr;       // high parts where it may be made; none: all
        // By variant, the pagoda sets it takes pegs from, and how many: those it takes none
        // from cannot refuse a child its parent passed, and with one variant every board of a
        // dense level passed every set.
        std::vector<Takes> takes;
    };
    struct PagodaParts {
        Bits low = 0;
        int need = 0, high_size = 0;
        std::vector<std::vector<std::uint64_t>> at_least;  // [t - 1]: high parts with t or more
    };
    // Jumps that flip the same low holes: their children share a row.
    struct SameLow {
        Bits low_flip = 0;
        std::vector<JumpParts> jumps;
    };
    bool complement_;
    std::vector<SameLow> by_low_;
    std::vector<PagodaParts> pagodas_;                 // the sets of every variant, each once
    std::vector<std::vector<std::uint8_t>> variants_;  // each variant's sets, in pagodas_
};

// Works rows of one dense level; one to a thread.
class RowChildren {
public:
    RowChildren(const RowTables& tables, const DenseSet& parents) : tables_(tables), parents_(parents) {}

    // Whether the row holds boards enough to be worked a word at a time: it is walked once a
    // jump, a word for each 64 boards, where a board at a time costs about a word's worth for
    // each board.
    bool worth_it(const DenseIndex::Row& row);
    // Sets the children of the row's boards in `children`.
    void add(const DenseIndex::Row& row, DenseSet& children);
    // Whether a child of the row's boards lies in `other`; gives true with the first found.
    bool meet(const DenseIndex::Row& row, const DenseSet& other, Bits& found);

private:
    // For each jump the row's low part allows, and each word of the row where boards are left
    // that the jump may be made on and whose child every pagoda set allows: take(jump, word,
    // its bits); take gives true to stop.
    template <class Take>
    bool each_jump(const DenseIndex::Row& row, const std::vector<RowTables::JumpParts>& jumps, Take&& take);

    void read_row(const DenseIndex::Row& row);
    // With variants: for each, the words of the row's boards that pass its sets (empty: none).
    void read_passes(const DenseIndex::Row& row);

    const RowTables& tables_;
    const DenseSet& parents_;
    std::vector<const std::uint64_t*> masks_;
    std::vector<std::uint64_t> parent_row_;  // the row's boards, its first at bit 0
    std::uint64_t read_first_ = ~std::uint64_t{0};  // the row parent_row_ holds
    std::uint32_t read_length_ = 0;
    std::vector<int> short_;  // by pagoda set: the pegs the set needs beyond the row's low part
    std::vector<std::vector<std::uint64_t>> passes_;  // by variant, as read_passes made them
    std::vector<bool> pass_masked_;                   // by variant: some board of the row fails it
    std::vector<std::size_t> variant_ends_;           // each variant's end in masks_
    std::vector<std::uint64_t> row_bits_;  // one row of children, gathered before it is set
};

}  // namespace solve
