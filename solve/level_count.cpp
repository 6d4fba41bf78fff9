// SPDX-License-Identifier: MIT
// Level by level, each level made once from the one before and that one freed as it goes.
#include "solve/level_count.h"

namespace solve {

std::vector<std::uint64_t> count_levels(Bits start, const CountLimits& limits, const CountProgressFn& progress) {
    Reduction all_symmetries;
    all_symmetries.group.clear();
    for (int g = 0; g < symmetry_count; ++g) all_symmetries.group.push_back(g);
    ExpandOptions options;
    options.threads = limits.threads > 0 ? static_cast<std::size_t>(limits.threads) : worker_count();
    options.chunk_children = limits.pass_entries;
    options.release_parents = true;
    MemoryBudget budget(limits.memory_bytes, options.threads);

    Level level = Level::of(canonical(start & all_holes, all_symmetries.group));
    std::vector<std::uint64_t> counts;
    for (int jumps = 0;; ++jumps) {
        const std::size_t size = level.size();
        if (size == 0) break;
        counts.push_back(size);
        if (jumps == limits.most_jumps) break;
        level = expand(level, all_symmetries, options, budget, [&](std::size_t found) {
            if (progress) progress(jumps + 1, found);
        });
    }
    return counts;
}

}  // namespace solve
