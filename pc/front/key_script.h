// SPDX-License-Identifier: MIT
// Key scripts: the text a headless run (or any run with PC_KEYS) is typed from.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

namespace pc {

struct ScriptItem {
    enum class Kind { key, ctrl_break, wait, dump } kind = Kind::key;
    Key key{};
    int count = 0;  // for wait
    bool operator==(const ScriptItem&) const = default;
};

struct ScriptError : std::runtime_error {
    ScriptError(int line, int column, const std::string& what);
    int line, column;
};

// Reads a script item by item, as the program asks for keys, so that a long
// script costs no more memory than its text. Line ends are skipped.
class ScriptReader {
public:
    explicit ScriptReader(std::string_view text);
    // The next item, or none at the end of the text. Throws ScriptError
    // (1-based line, column).
    std::optional<ScriptItem> next();

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1, column_ = 1;
};

// Every character but '<', newline and carriage return is the key with that code;
// tokens in angle brackets name the rest. Throws ScriptError (1-based line, column).
std::vector<ScriptItem> parse_key_script(std::string_view text);
// The same test of the whole text, keeping nothing.
void check_key_script(std::string_view text);

// Plays a script into the machine's keyboard. It keeps the text and reads it
// as it goes; the whole text is checked first (throws ScriptError).
class KeyScript {
public:
    explicit KeyScript(std::string text);
    KeyScript(const KeyScript&) = delete;
    KeyScript& operator=(const KeyScript&) = delete;
    bool done() const { return !current_; }
    const ScriptItem& current() const { return *current_; }
    void next() { current_ = reader_.next(); }
    // Used by <wait:N>: the ticks still to pass with no key.
    int waits_left = 0;

private:
    std::string text_;
    ScriptReader reader_;
    std::optional<ScriptItem> current_;
};

}  // namespace pc
