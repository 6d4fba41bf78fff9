// SPDX-License-Identifier: MIT
// How messages show what the user typed and how they count things, and the sentences in
// which the solver's answers and progress are told: tarnok-solve and the page's hint say
// them alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "solve/run_control.h"
#include "solve/solver.h"

namespace solve {

// `text` as a message may show it: bytes outside printable ASCII as \xNN, so that no stray
// byte or terminal control reaches the screen, and anything past the first 64 characters
// cut with "…".
std::string shown(const std::string& text);

// "1 jump", "2 jumps": `n` with `word` (a noun whose plural takes an s).
std::string counted(std::uint64_t n, const std::string& word);

// "12345678" as "12,345,678".
std::string grouped(std::uint64_t n);

// A size for people: bytes below a KiB, KiB below a MiB, MiB below a GiB, else GiB with one
// decimal, all but bytes rounded up.
std::string size_text(std::size_t bytes);

// The answer as one sentence: "This board can still be won: jump 17 over 18 into 19." (the
// first jump of a win), "This board can no longer reach the endgame.", or that the board
// already is the endgame.
std::string verdict_sentence(const SolveResult& r);

// What a search that does not fit in its memory needs: "this search would need about 6.2 GiB
// (estimated from its levels), more than the 1.0 GiB" (the caller says what allowed that).
std::string memory_need_text(const OutOfMemory& e);

// What the search is doing now, as its progress line shows it; `seconds` since it began.
std::string progress_text(const SearchProgress& p, double seconds);

// The seconds the exact search has still to go, `spent_seconds` into it with `share_done` of
// it done; below 0 while the estimate means little.
double time_left_seconds(double share_done, double spent_seconds);

// What is left of the exact search, as its levels so far tell (", 25 s to go", ", 3 min to
// go"), `spent_seconds` into it; empty while the estimate means little or the whole search
// takes less than about ten seconds.
std::string time_left_text(double share_done, double spent_seconds);

}  // namespace solve
