// SPDX-License-Identifier: MIT
// tarnok-solve's search in the browser: the page's hint worker (solve/web/hint_worker.js)
// asks it about one board and endgame, hears its progress, and gets its answer in the
// words tarnok-solve --hint uses.
#include <emscripten.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <new>
#include <string>

#include "solve/run_control.h"
#include "solve/solver.h"
#include "solve/wording.h"

namespace {

using Clock = std::chrono::steady_clock;

// Hands a progress line to the worker's script, which passes it on to the page.
EM_JS(void, post_progress, (const char* text, double share_done), {
    postMessage({progress: UTF8ToString(text), shareDone: share_done});
});

// Set by the page to call the search off. Where the page shares the solver's memory, it
// writes here while the search runs; the search then stops at its next progress report.
std::atomic<int> cancel_asked{0};
static_assert(sizeof(cancel_asked) == 4);

solve::Bits bits_of(const char* holes) {
    solve::Bits b = 0;
    for (int i = 0; i < solve::hole_count && holes[i] != '\0'; ++i)
        if (holes[i] == '1') b |= solve::hole_bit(i);
    return b;
}

}  // namespace

// Where the page writes a nonzero value to call the search off.
extern "C" EMSCRIPTEN_KEEPALIVE int* hint_cancel_flag() { return reinterpret_cast<int*>(&cancel_asked); }

// Decides the board `boards` names: 37 characters '1' (a peg) or '0' for the board, then 37
// for the endgame (as tarnok_boards_in_play gives them), within `memory_mib` MiB on at most
// `threads` threads (0: one per core). The answer's first line is its kind, "win FROM TO",
// "done" (the board is the endgame), "loss", "memory" or "cancelled"; the second, what the
// page says.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hint_answer(const char* boards, int memory_mib, int threads) {
    static std::string answer;
    const std::string text = boards ? boards : "";
    if (text.size() != 2 * static_cast<std::size_t>(solve::hole_count) ||
        text.find_first_not_of("01") != std::string::npos) {
        answer = "failed\nThe hint was asked about no board.";
        return answer.c_str();
    }
    solve::SolveLimits limits;
    limits.memory_bytes = static_cast<std::size_t>(memory_mib) << 20;
    limits.threads = static_cast<std::size_t>(threads);
    const auto started = Clock::now();
    auto last = started - std::chrono::seconds(1);
    auto exact_started = started;
    bool exact = false;
    cancel_asked = 0;
    solve::clear_stop();
    const solve::ProgressFn progress = [&](const solve::SearchProgress& p) {
        if (cancel_asked.load(std::memory_order_relaxed)) solve::request_stop();
        const auto now = Clock::now();
        if (p.phase != solve::Phase::depth_first && !exact) {
            exact = true;
            exact_started = now;
        }
        if (now - last < std::chrono::milliseconds(200)) return;
        last = now;
        std::string line = solve::progress_text(p, std::chrono::duration<double>(now - started).count());
        if (exact) line += solve::time_left_text(p.share_done, std::chrono::duration<double>(now - exact_started).count());
        post_progress(line.c_str(), exact ? p.share_done : 0);
    };
    try {
        const solve::SolveResult r = solve::solve_board(bits_of(text.c_str()), bits_of(text.c_str() + solve::hole_count),
                                                        limits, progress);
        const std::string kind = !r.winnable        ? "loss"
                                 : r.moves.empty() ? "done"
                                                   : "win " + std::to_string(r.moves.front().from) + " " +
                                                         std::to_string(r.moves.front().to);
        answer = kind + "\n" + solve::verdict_sentence(r);
    } catch (const solve::OutOfMemory& e) {
        answer = "memory\nOut of memory: " + solve::memory_need_text(e) + " this page may take.";
    } catch (const solve::Interrupted&) {
        answer = "cancelled\nHint cancelled.";
    } catch (const std::bad_alloc&) {
        answer = "memory\nOut of memory: the browser refused memory; this needs more than " +
                 solve::size_text(solve::last_memory_need()) + ".";
    }
    return answer.c_str();
}
