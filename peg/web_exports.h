// SPDX-License-Identifier: MIT
// The game whose state the page's questions (web_exports.cpp) are answered from: the
// browser's entry registers the game it runs for as long as the run lasts.
#pragma once

#include "peg/tarnok.h"

namespace peg {

// While one lives, the page's questions are about this game; before and after, about none.
class AnsweringPage {
public:
    explicit AnsweringPage(const Tarnok& g);
    ~AnsweringPage();
    AnsweringPage(const AnsweringPage&) = delete;
    AnsweringPage& operator=(const AnsweringPage&) = delete;
};

}  // namespace peg
