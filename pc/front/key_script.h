// Key scripts: the text a headless run (or any run with PC_KEYS) is typed from.
#pragma once

#include <cstdint>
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

// Every character but '<', newline and carriage return is the key with that code;
// tokens in angle brackets name the rest. Throws ScriptError (1-based line, column).
std::vector<ScriptItem> parse_key_script(std::string_view text);

// Plays a parsed script into the machine's keyboard.
class KeyScript {
public:
    explicit KeyScript(std::vector<ScriptItem> items) : items_(std::move(items)) {}
    bool done() const { return pos_ >= items_.size(); }
    const ScriptItem& current() const { return items_[pos_]; }
    void next() { ++pos_; }
    // Used by <wait:N>: how many keyboard tests are still to find nothing.
    int waits_left = 0;

private:
    std::vector<ScriptItem> items_;
    std::size_t pos_ = 0;
};

}  // namespace pc
