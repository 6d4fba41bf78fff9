// SPDX-License-Identifier: MIT
// A kept level turned into its other form: a bit set into sorted slices of keys, or slices of
// keys into a bit set, on all cores.
#pragma once

#include <atomic>
#include <cstddef>

#include "solve/dense_level.h"
#include "solve/levels.h"
#include "solve/run_control.h"

namespace solve {

// The same positions as slices of sorted keys. Both check the stop flag and `cancel` (when
// set) as they go.
Level as_keys(const Level& dense, std::size_t threads, const std::atomic<bool>* cancel = nullptr);
// The same positions as a bit set over `index` (the index of their peg count and class).
Level as_bits(const Level& sparse, const DenseIndex& index, std::size_t threads,
              const std::atomic<bool>* cancel = nullptr);

// Changes `level` to the form that takes less memory when the change, which holds both forms
// at once for a moment, fits in the budget beside the `held` bytes (`level` among them);
// gives whether it did.
bool keep_smaller(Level& level, const DenseIndex& index, std::size_t threads, MemoryBudget& budget,
                  std::size_t held, const std::atomic<bool>* cancel = nullptr);

}  // namespace solve
