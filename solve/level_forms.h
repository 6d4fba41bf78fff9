// SPDX-License-Identifier: MIT
// A kept level that is only looked up from then on, made thin on all cores: a bit set, or
// slices of keys by way of one.
#pragma once

#include <atomic>
#include <cstddef>

#include "solve/dense_level.h"
#include "solve/levels.h"
#include "solve/run_control.h"

namespace solve {

// The same positions as a bit set over `index` (the index of their peg count and class).
// Checks the stop flag and `cancel` (when set) as it goes.
Level as_bits(const Level& sparse, const DenseIndex& index, std::size_t threads,
              const std::atomic<bool>* cancel = nullptr);

// Makes `level` (a bit set or slices of keys over `index`) a thin set of the same positions
// when that takes less memory and the change, which holds the forms at once for a moment, fits
// in the budget beside the `held` bytes (`level` among them); gives whether it did.
bool keep_smaller(Level& level, const DenseIndex& index, std::size_t threads, MemoryBudget& budget,
                  std::size_t held, const std::atomic<bool>* cancel = nullptr);

}  // namespace solve
