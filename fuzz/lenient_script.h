// A fuzz input's text as a key script for the whole-game targets: every token the
// script reader knows stays a token, so that a dictionary of tokens and seeds
// from real scripts mean what they say, and any other '<' is the key '<'.
#pragma once

#include <string>
#include <string_view>

#include "pc/front/key_script.h"

namespace fuzz {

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
        if (close != std::string_view::npos && text[close] == '>' && close - i < longest_token) {
            const std::string_view token = text.substr(i, close - i + 1);
            try {
                pc::check_key_script(token);
                script += token;
                i = close;
                continue;
            } catch (const pc::ScriptError&) {
            }
        }
        script += "<lt>";
    }
    return script;
}

}  // namespace fuzz
