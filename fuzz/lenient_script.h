// SPDX-License-Identifier: MIT
// A fuzz input's text as a key script for the whole-game targets: every token the
// script reader knows stays a token, so that a dictionary of tokens and seeds
// from real scripts mean what they say, and any other '<' is the key '<'.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include "pc/front/key_script.h"

namespace fuzz {

// A token the reader takes, but no wait longer than <wait:9999>: a program that
// polls the keyboard sits through a wait test by test, which would only slow the
// fuzzing down.
inline bool playable_token(std::string_view token) {
    std::string head;
    for (char c : token.substr(0, 6)) head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head == "<wait:" && token.size() > 11) return false;
    try {
        pc::check_key_script(token);
        return true;
    } catch (const pc::ScriptError&) {
        return false;
    }
}

inline std::string lenient_key_script(std::string_view text) {
    constexpr std::size_t longest_token = 26;  // "<" and ">" around the longest name
    std::string script;
    script.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') {
            script += text[i];
            continue;
        }
        const std::size_t close = text.find_first_of(">\n", i + 1);
        if (close != std::string_view::npos && text[close] == '>' && close - i < longest_token &&
            playable_token(text.substr(i, close - i + 1))) {
            script += text.substr(i, close - i + 1);
            i = close;
            continue;
        }
        script += "<lt>";
    }
    return script;
}

}  // namespace fuzz
