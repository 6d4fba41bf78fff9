// SPDX-License-Identifier: MIT
// Rows of a dense level to the rows of the next: the masks of the high parts, built once, and
// the word-wise walk over a row.
#include "solve/row_children.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <mutex>
#include <stdexcept>
#include <type_traits>

namespace solve {

namespace {

constexpr int low_holes = DenseIndex::low_holes;
constexpr Bits low_mask = (Bits{1} << low_holes) - 1;
constexpr Bits high_mask = (Bits{1} << DenseIndex::high_holes) - 1;
// A row is worked a word at a time when at least one board in this many is in it.
constexpr std::uint32_t row_density_parts = 32;

// 64 bits of a bit array from bit n on (the array has a word to spare at its end).
std::uint64_t bits_at(const std::uint64_t* words, std::uint64_t n) {
    const std::uint64_t i = n >> 6, s = n & 63;
    return s ? (words[i] >> s) | (words[i + 1] << (64 - s)) : words[i];
}

// Each high part's place among the high parts of its kind, in two lookups of tables small
// enough for the nearest cache (the place is the lookup a child costs): a high part is a
// 10-bit part `a` below a 9-bit part `b`, kinds add up (peg counts add, classes are parities),
// and a kind's members are in order, so its members below a | b << 10 are those with a smaller
// b, counted by kind and b, and those with the same b and a smaller a of a's own kind.
class HighPlaces {
public:
    static constexpr int a_holes = 10, b_holes = DenseIndex::high_holes - a_holes;
    static constexpr std::size_t kinds = (DenseIndex::high_holes + 1) * 16;

    HighPlaces() : below_b_(kinds) {
        std::array<std::uint32_t, kinds> a_count{};
        for (Bits a = 0; a < a_place_.size(); ++a) {
            a_kind_[a] = static_cast<std::uint16_t>(kind_of(a << low_holes));
            a_place_[a] = static_cast<std::uint16_t>(a_count[a_kind_[a]]++);
        }
        for (Bits b = 0; b < b_kind_.size(); ++b)
            b_kind_[b] = static_cast<std::uint16_t>(kind_of(b << (low_holes + a_holes)));
        for (std::size_t k = 0; k < kinds; ++k) {
            std::uint32_t n = 0;
            for (std::size_t b = 0; b < b_kind_.size(); ++b) {
                below_b_[k][b] = static_cast<std::uint16_t>(n);
                const int pegs = static_cast<int>(k / 16) - static_cast<int>(b_kind_[b] / 16);
                if (pegs >= 0) n += a_count[static_cast<std::size_t>(pegs) * 16 + ((k ^ b_kind_[b]) & 15)];
            }
        }
        for (Bits h = 0; h < DenseIndex::high_parts; ++h)
            if (kind(h) != kind_of(h << low_holes) || place(kind(h), h) != DenseIndex::place_of_high(h))
                throw std::logic_error("two numberings of the high parts differ");
        std::array<std::uint32_t, kinds> size{};
        for (Bits h = 0; h < DenseIndex::high_parts; ++h) ++size[kind(h)];
        for (std::size_t k = 0; k < kinds; ++k) {
            first_word_[k] = words_;
            words_ += (size[k] + 63) / 64;
        }
    }
    std::size_t bytes() const { return sizeof(*this) + below_b_.size() * sizeof(below_b_[0]); }
    // Masks of high parts number them kind by kind, each kind from the start of a word, so
    // that the words of a row's masks line up with the words of the row.
    std::uint32_t mask_words() const { return words_ + 1; }  // one word of zeros after
    std::uint32_t first_word(std::uint32_t kind) const { return first_word_[kind]; }
    std::uint32_t mask_bit(Bits h) const {
        const std::uint32_t k = kind(h);
        return first_word_[k] * 64 + place(k, h);
    }
    // The table for high parts of kind k: place(b_table, h).
    const std::uint16_t* of_kind(std::uint32_t k) const { return below_b_[k].data(); }
    std::uint32_t place(const std::uint16_t* of_kind, Bits h) const {
        return std::uint32_t{of_kind[h >> a_holes]} + a_place_[h & ((Bits{1} << a_holes) - 1)];
    }

private:
    std::uint32_t place(std::uint32_t k, Bits h) const { return place(of_kind(k), h); }
    static std::uint32_t kind_of(Bits b) { return static_cast<std::uint32_t>(peg_count(b) * 16 + position_class(b)); }
    // A high part's kind from the kinds of its two parts, as kind_of would give it: the masks
    // of every new set of tables ask it of each high part, too often to work out the class.
    std::uint32_t kind(Bits h) const {
        const std::uint32_t a = a_kind_[h & ((Bits{1} << a_holes) - 1)], b = b_kind_[h >> a_holes];
        return (a / 16 + b / 16) * 16 + ((a ^ b) & 15);
    }
    std::array<std::uint16_t, std::size_t{1} << a_holes> a_place_{};
    std::array<std::uint16_t, std::size_t{1} << a_holes> a_kind_{};
    std::array<std::uint16_t, std::size_t{1} << b_holes> b_kind_{};
    std::vector<std::array<std::uint16_t, std::size_t{1} << b_holes>> below_b_;
    std::array<std::uint32_t, kinds> first_word_{};
    std::uint32_t words_ = 0;
};

const HighPlaces& high_places() {
    static const HighPlaces places;
    return places;
}

std::vector<std::uint64_t> high_mask_of(auto&& holds) {
    const HighPlaces& places = high_places();
    std::vector<std::uint64_t> mask(places.mask_words());
    for (Bits h = 0; h < DenseIndex::high_parts; ++h) {
        if (!holds(h)) continue;
        const std::uint32_t n = places.mask_bit(h);
        mask[n >> 6] |= std::uint64_t{1} << (n & 63);
    }
    return mask;
}

// For each jump with holes among the high ones, the high parts of positions it may be made on;
// for boards, or for the complements of the boards.
struct LegalMasks {
    std::vector<std::vector<std::uint64_t>> of_jump;
    explicit LegalMasks(bool complement) {
        for (const Jump& j : geometry().jumps) {
            const Bits need = j.need >> low_holes, empty = j.to_bit >> low_holes;
            if (!need && !empty) {
                of_jump.emplace_back();
                continue;
            }
            of_jump.push_back(high_mask_of([&](Bits h) {
                const Bits p = complement ? ~h & high_mask : h;
                return (p & need) == need && !(p & empty);
            }));
        }
    }
};

const LegalMasks& legal_masks(bool complement) {
    static const LegalMasks boards(false), complements(true);
    return complement ? complements : boards;
}

// The memory of the tables every reduction's rows share, once made.
std::size_t shared_bytes() {
    std::size_t masks = 0;
    for (const Jump& j : geometry().jumps) masks += (j.need | j.to_bit) >> low_holes ? 1 : 0;
    return high_places().bytes() + 2 * masks * high_places().mask_words() * sizeof(std::uint64_t);
}

// The sets' images under each symmetry of the group, each list of them once (sets the group
// maps onto themselves make one variant); each set of them once, and each variant's sets
// among those.
struct VariantSets {
    std::vector<std::pair<Bits, int>> sets;  // the set and the pegs it needs
    std::vector<std::vector<std::uint8_t>> variants;
};

VariantSets variant_sets(const Reduction& reduction) {
    std::vector<std::vector<std::pair<Bits, int>>> lists;
    for (int g : reduction.group) {
        std::vector<std::pair<Bits, int>> list;
        for (std::size_t i = 0; i < reduction.pagodas.size(); ++i)
            list.emplace_back(geometry().transform(g, reduction.pagodas[i]), reduction.need[i]);
        std::sort(list.begin(), list.end());
        if (std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(std::move(list));
    }
    VariantSets out;
    for (const auto& list : lists) {
        std::vector<std::uint8_t>& variant = out.variants.emplace_back();
        for (const auto& set : list) {
            auto at = std::find(out.sets.begin(), out.sets.end(), set);
            if (at == out.sets.end()) at = out.sets.insert(out.sets.end(), set);
            if (out.sets.size() > 256) throw std::logic_error("more than 256 pagoda sets in the variants");
            variant.push_back(static_cast<std::uint8_t>(at - out.sets.begin()));
        }
    }
    return out;
}

// The masks of a set by the pegs of its high part: a child needs at most what its set needs
// and the two pegs a jump may take from it.
int masks_of_set(Bits set, int need) { return std::min(peg_count(set >> low_holes), need + 2); }

// A side keeps its reduction from level to level: its tables are made once. The last few are
// kept, enough for both sides of a search and a probe.
struct KeptTables {
    std::mutex lock;
    std::vector<std::pair<Reduction, std::shared_ptr<const RowTables>>> tables;
};

KeptTables& kept_tables() {
    static KeptTables kept;
    return kept;
}

bool same_tables(const Reduction& a, const Reduction& b) {
    return a.pagodas == b.pagodas && a.need == b.need && a.complement_keys == b.complement_keys && a.group == b.group;
}


}  // namespace

RowTables::RowTables(const Reduction& reduction) : complement_(reduction.complement_keys) {
    const HighPlaces& places = high_places();
    VariantSets variant = variant_sets(reduction);
    variants_ = std::move(variant.variants);
    const auto& sets = variant.sets;
    for (const auto& [set, need] : sets) {
        PagodaParts p;
        const Bits high = set >> low_holes;
        p.low = set & low_mask;
        p.need = need;
        p.high_size = peg_count(high);
        const int most = masks_of_set(set, need);
        p.at_least.assign(static_cast<std::size_t>(most), std::vector<std::uint64_t>(places.mask_words()));
        for (Bits h = 0; h < DenseIndex::high_parts; ++h) {
            const int pegs = std::min(most, peg_count((complement_ ? ~h & high_mask : h) & high));
            if (pegs == 0) continue;
            const std::uint32_t n = places.mask_bit(h);
            for (int t = 1; t <= pegs; ++t)
                p.at_least[static_cast<std::size_t>(t - 1)][n >> 6] |= std::uint64_t{1} << (n & 63);
        }
        pagodas_.push_back(std::move(p));
    }
    const LegalMasks& legal = legal_masks(complement_);
    const std::vector<Jump>& jumps = geometry().jumps;
    for (std::size_t m = 0; m < jumps.size(); ++m) {
        const Jump& j = jumps[m];
        JumpParts parts;
        parts.low_need = j.need & low_mask;
        parts.low_empty = j.to_bit & low_mask;
        parts.low_flip = j.mask & low_mask;
        parts.high_flip = j.mask >> low_holes;
        if (!legal.of_jump[m].empty()) parts.high_legal = legal.of_jump[m].data();
        for (const auto& variant : variants_) {
            Takes& takes = parts.takes.emplace_back();
            for (const std::uint8_t i : variant) {
                const Bits set = sets[i].first;
                const int drop = peg_count(j.need & set) - peg_count(j.to_bit & set);
                if (drop > 0) takes.emplace_back(i, static_cast<std::uint8_t>(drop));
            }
        }
        auto same = std::find_if(by_low_.begin(), by_low_.end(),
                                 [&](const SameLow& g) { return g.low_flip == parts.low_flip; });
        if (same == by_low_.end()) same = by_low_.insert(by_low_.end(), SameLow{parts.low_flip, {}});
        same->jumps.push_back(std::move(parts));
    }
}

std::shared_ptr<const RowTables> RowTables::of(const Reduction& reduction) {
    KeptTables& kept = kept_tables();
    const std::scoped_lock hold(kept.lock);
    for (const auto& [r, tables] : kept.tables)
        if (same_tables(r, reduction)) return tables;
    if (kept.tables.size() >= 4) kept.tables.erase(kept.tables.begin());
    kept.tables.emplace_back(reduction, std::make_shared<const RowTables>(reduction));
    return kept.tables.back().second;
}

std::size_t RowTables::bytes_with(const Reduction& reduction) {
    const std::size_t mask_bytes = high_places().mask_words() * sizeof(std::uint64_t);
    std::size_t n = shared_bytes();
    bool made = false;
    {
        KeptTables& kept = kept_tables();
        const std::scoped_lock hold(kept.lock);
        for (const auto& [r, tables] : kept.tables) {
            n += tables->bytes();
            made |= same_tables(r, reduction);
        }
    }
    if (!made)
        for (const auto& [set, need] : variant_sets(reduction).sets)
            n += static_cast<std::size_t>(masks_of_set(set, need)) * mask_bytes;
    return n;
}

std::size_t RowTables::bytes() const {
    std::size_t n = 0;
    for (const PagodaParts& p : pagodas_) n += p.at_least.size() * high_places().mask_words() * sizeof(std::uint64_t);
    return n;
}

template <class Take>
bool RowChildren::each_jump(const DenseIndex::Row& row, const std::vector<RowTables::JumpParts>& jumps,
                            Take&& take) {
    const Bits low = tables_.complement_ ? ~row.low & low_mask : row.low;
    const std::uint32_t words = (row.length + 63) / 64;
    const std::uint64_t* parent = parent_row_.data();
    const std::uint32_t mask_at = high_places().first_word(row.high_kind);
    const std::size_t variants = tables_.variants_.size();
    for (const RowTables::JumpParts& j : jumps) {
        if ((low & j.low_need) != j.low_need || (low & j.low_empty)) continue;
        masks_.clear();
        variant_ends_.clear();
        if (j.high_legal) masks_.push_back(j.high_legal + mask_at);
        const std::size_t common = masks_.size();
        // A child is kept when it passes any variant; one that asks nothing more of the
        // children keeps every child the jump may make. With one variant, every board of the
        // row passed it.
        bool every_child = false;
        for (std::size_t v = 0; v < variants && !every_child; ++v) {
            if (variants > 1 && passes_[v].empty()) continue;  // no board of the row passes it
            const std::size_t begin = masks_.size();
            if (variants > 1 && pass_masked_[v]) masks_.push_back(passes_[v].data());
            bool none = false;
            for (const auto& [i, drop] : j.takes[v]) {
                const RowTables::PagodaParts& p = tables_.pagodas_[i];
                // The child's pegs in the set are the parent's less the jump's drop: the high
                // part must make up what the low part leaves short.
                const int t = short_[i] + drop;
                if (t > p.high_size) {
                    none = true;
                    break;
                }
                if (t > 0) masks_.push_back(p.at_least[static_cast<std::size_t>(t - 1)].data() + mask_at);
            }
            if (none) {
                masks_.resize(begin);
                continue;
            }
            every_child = masks_.size() == begin;
            variant_ends_.push_back(masks_.size());
        }
        if (variant_ends_.empty()) continue;
        if (every_child) masks_.resize(common);
        // One list of masks to pass, or a choice of lists after the common ones; each walk of
        // the words its own loop.
        auto walk = [&](auto one_list) {
            for (std::uint32_t w = 0; w < words; ++w) {
                std::uint64_t bits = parent[w];
                if constexpr (decltype(one_list)::value) {
                    for (const std::uint64_t* m : masks_) bits &= m[w];
                } else {
                    for (std::size_t k = 0; k < common; ++k) bits &= masks_[k][w];
                    std::uint64_t kept = 0;
                    for (std::size_t v = 0, k = common; bits && v < variant_ends_.size(); ++v) {
                        std::uint64_t passing = bits;
                        for (; k < variant_ends_[v]; ++k) passing &= masks_[k][w];
                        kept |= passing;
                    }
                    bits = kept;
                }
                if (bits && take(j, w, bits)) return true;
            }
            return false;
        };
        if (every_child || variant_ends_.size() == 1 ? walk(std::true_type{}) : walk(std::false_type{})) return true;
    }
    return false;
}

// The row's boards a word at a time, from the row's first number on.
void RowChildren::read_row(const DenseIndex::Row& row) {
    if (row.first == read_first_ && row.length == read_length_) return;
    read_first_ = row.first;
    read_length_ = row.length;
    const std::uint32_t words = (row.length + 63) / 64;
    if (parent_row_.size() < words) parent_row_.resize(words);
    for (std::uint32_t w = 0; w < words; ++w) parent_row_[w] = bits_at(parents_.words(), row.first + std::uint64_t{w} * 64);
    if (row.length % 64) parent_row_[words - 1] &= (std::uint64_t{1} << (row.length % 64)) - 1;
    const Bits low = tables_.complement_ ? ~row.low & low_mask : row.low;
    short_.resize(tables_.pagodas_.size());
    for (std::size_t i = 0; i < short_.size(); ++i)
        short_[i] = tables_.pagodas_[i].need - peg_count(low & tables_.pagodas_[i].low);
    if (tables_.variants_.size() > 1) read_passes(row);
}

// A board of a level that holds every image passed some variant, not each: the sets a jump
// takes no peg from still refuse its child when its parent fails them.
void RowChildren::read_passes(const DenseIndex::Row& row) {
    const std::uint32_t words = (row.length + 63) / 64;
    const std::uint32_t mask_at = high_places().first_word(row.high_kind);
    const std::size_t variants = tables_.variants_.size();
    passes_.resize(variants);
    pass_masked_.assign(variants, false);
    for (std::size_t v = 0; v < variants; ++v) {
        std::vector<std::uint64_t>& pass = passes_[v];
        pass.assign(words, ~std::uint64_t{0});
        for (const std::uint8_t i : tables_.variants_[v]) {
            const RowTables::PagodaParts& p = tables_.pagodas_[i];
            if (short_[i] <= 0) continue;
            if (short_[i] > p.high_size) {
                pass.clear();
                break;
            }
            pass_masked_[v] = true;
            const std::uint64_t* m = p.at_least[static_cast<std::size_t>(short_[i] - 1)].data() + mask_at;
            for (std::uint32_t w = 0; w < words; ++w) pass[w] &= m[w];
        }
    }
}

bool RowChildren::worth_it(const DenseIndex::Row& row) {
    read_row(row);
    std::uint32_t boards = 0;
    for (std::uint32_t w = 0; w < (row.length + 63) / 64; ++w) boards += static_cast<std::uint32_t>(std::popcount(parent_row_[w]));
    return boards * row_density_parts >= row.length;
}

void RowChildren::add(const DenseIndex::Row& row, DenseSet& children) {
    read_row(row);
    std::uint64_t* out = children.words();
    const HighPlaces& places = high_places();
    for (const RowTables::SameLow& same : tables_.by_low_) {
        const DenseIndex::Row child = children.index().row_of(row.low ^ same.low_flip);
        if (child.length == 0) continue;
        const std::uint16_t* of_kind = places.of_kind(child.high_kind);
        // Gathered here first, lined up with the words of the set: the row's children land
        // on few words, which many threads would otherwise each lock for every child.
        const std::uint32_t shift = static_cast<std::uint32_t>(child.first & 63);
        const std::uint32_t child_words = (shift + child.length + 63) / 64;
        if (row_bits_.size() < child_words + 1) row_bits_.resize(child_words + 1);
        std::uint64_t* gathered = row_bits_.data();
        bool any = false;
        // Inlined into both of each_jump's walks: a call a word would cost more than the word.
        each_jump(row, same.jumps, [&](const RowTables::JumpParts& j, std::uint32_t w, std::uint64_t bits)
                                       __attribute__((always_inline)) {
            any = true;
            if (!j.high_flip) {
                // The high parts stay: the child row numbers them as this one does.
                if (child.highs != row.highs) throw std::logic_error("a low jump changed the kind of the high part");
                gathered[w] |= bits << shift;
                if (shift) gathered[w + 1] |= bits >> (64 - shift);
                return false;
            }
            for (; bits; bits &= bits - 1) {
                const std::uint32_t at = w * 64 + static_cast<std::uint32_t>(std::countr_zero(bits));
                const std::uint32_t n = shift + places.place(of_kind, row.highs[at] ^ j.high_flip);
                gathered[n >> 6] |= std::uint64_t{1} << (n & 63);
            }
            return false;
        });
        if (!any) continue;
        // Most children were found before, from other rows: a word that holds them all
        // already is only read, not locked.
        std::uint64_t* into = out + (child.first >> 6);
        for (std::uint32_t k = 0; k < child_words; ++k) {
            if ((load_shared(into[k]) & gathered[k]) != gathered[k]) or_shared(into[k], gathered[k]);
            gathered[k] = 0;
        }
    }
}

bool RowChildren::meet(const DenseIndex::Row& row, const DenseSet& other, Bits& found) {
    read_row(row);
    const std::uint64_t* in = other.words();
    const HighPlaces& places = high_places();
    for (const RowTables::SameLow& same : tables_.by_low_) {
        const DenseIndex::Row child = other.index().row_of(row.low ^ same.low_flip);
        if (child.length == 0) continue;
        const std::uint16_t* of_kind = places.of_kind(child.high_kind);
        const bool met = each_jump(row, same.jumps, [&](const RowTables::JumpParts& j, std::uint32_t w,
                                                        std::uint64_t bits) __attribute__((always_inline)) {
            if (!j.high_flip) {
                if (child.highs != row.highs) throw std::logic_error("a low jump changed the kind of the high part");
                bits &= bits_at(in, child.first + std::uint64_t{w} * 64);
                if (!bits) return false;
                const std::uint32_t at = w * 64 + static_cast<std::uint32_t>(std::countr_zero(bits));
                found = child.low | Bits{row.highs[at]} << low_holes;
                return true;
            }
            for (; bits; bits &= bits - 1) {
                const std::uint32_t at = w * 64 + static_cast<std::uint32_t>(std::countr_zero(bits));
                const Bits high = row.highs[at] ^ j.high_flip;
                const std::uint64_t n = child.first + places.place(of_kind, high);
                if ((in[n >> 6] >> (n & 63)) & 1) {
                    found = child.low | high << low_holes;
                    return true;
                }
            }
            return false;
        });
        if (met) return true;
    }
    return false;
}

}  // namespace solve
