// SPDX-License-Identifier: MIT
// The key-script reader.
#include "pc/front/key_script.h"

#include "pc/font.h"
#include "pc/quoted.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

namespace pc {

// Turns key-script text into items: keys, breaks, waits and dumps. ScriptReader::next walks the
// text from a byte position, taking plain characters through typed_character and bracketed names
// through token, and keeps the line and column that a ScriptError reports. parse_key_script
// collects the items and check_key_script discards them. KeyScript runs that check over its whole
// text first, then reads the items again one at a time.
ScriptError::ScriptError(int l, int c, const std::string& what)
    : std::runtime_error("key script line " + std::to_string(l) + ", column " + std::to_string(c) + ": " + what),
      line(l),
      column(c) {}

namespace {

struct Named {
    const char* name;
    ScriptItem item;
};

ScriptItem ch(std::uint8_t c) { return ScriptItem{ScriptItem::Kind::key, Key::character(c), 0}; }
ScriptItem ext(std::uint8_t s) { return ScriptItem{ScriptItem::Kind::key, Key::extended(s), 0}; }

// Names must be in lower case here, as token lowers what it reads before comparing.
const Named named_tokens[] = {
    {"ret", ch(key::enter)},
    {"esc", ch(key::escape)},
    {"space", ch(key::space)},
    {"bs", ch(key::backspace)},
    {"tab", ch(key::tab)},
    {"lt", ch('<')},
    {"up", ext(scan::up)},
    {"down", ext(scan::down)},
    {"left", ext(scan::left)},
    {"right", ext(scan::right)},
    {"pgup", ext(scan::pgup)},
    {"pgdn", ext(scan::pgdn)},
    {"home", ext(scan::home)},
    {"end", ext(scan::end)},
    {"ins", ext(scan::ins)},
    {"del", ext(scan::del)},
    {"ctrl-break", ScriptItem{ScriptItem::Kind::ctrl_break, {}, 0}},
    {"dump", ScriptItem{ScriptItem::Kind::dump, {}, 0}},
};

// A whole decimal number in [lo, hi], or -1.
long number_in(std::string_view s, long lo, long hi) {
    long v = 0;
    if (s.empty()) return -1;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Trailing characters fail as well as overflow: "12x" stops at the x, short of the end, and
    // gives -1.
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return -1;
    return v;
}

// Longer than any token's name.
constexpr std::size_t longest_token = 24;

std::optional<ScriptItem> token(std::string_view raw) {
    // Tested before the copy, so a huge bracketed text costs nothing to refuse.
    if (raw.size() > longest_token) return std::nullopt;
    std::string t(raw);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const Named& n : named_tokens) {
        if (t == n.name) return n.item;
    }
    auto with_prefix = [&t](std::string_view prefix, long lo, long hi) -> long {
        if (t.size() <= prefix.size() || t.compare(0, prefix.size(), prefix) != 0) return -1;
        return number_in(std::string_view(t).substr(prefix.size()), lo, hi);
    };
    // The sum relies on consecutive scan codes: <s-f3> is shift_f1 + 2.
    if (long f = with_prefix("s-f", 1, 10); f > 0) return ext(static_cast<std::uint8_t>(scan::shift_f1 - 1 + f));
    if (long f = with_prefix("f", 1, 10); f > 0) return ext(static_cast<std::uint8_t>(scan::f1 - 1 + f));
    // Zero is a valid value here, so failure is told by -1; for the function keys above, numbers
    // start at 1.
    if (long n = with_prefix("code:", 0, 255); n >= 0) return ch(static_cast<std::uint8_t>(n));
    if (long n = with_prefix("scan:", 0, 255); n >= 0) return ext(static_cast<std::uint8_t>(n));
    if (long n = with_prefix("wait:", 0, 1000000000); n >= 0) {
        return ScriptItem{ScriptItem::Kind::wait, {}, static_cast<int>(n)};
    }
    return std::nullopt;
}

// The key and the number of bytes of the character at the start of text.
std::pair<std::uint8_t, std::size_t> typed_character(std::string_view text) {
    // The text must not be empty; next calls this with at least one byte left.
    const auto b0 = static_cast<std::uint8_t>(text[0]);
    const Utf8Char c = first_utf8_char(text);
    // Malformed UTF-8, or a character the code page lacks, yields its first byte alone, and the
    // bytes after it are then read in their turn.
    if (c.kind != Utf8Char::Kind::whole || c.length == 1) return {b0, 1};
    const int code = unicode_to_cp437(c.code_point);
    if (code < 0) return {b0, 1};
    return {static_cast<std::uint8_t>(code), c.length};
}

}  // namespace

ScriptReader::ScriptReader(std::string_view text)
    // Editors may start a UTF-8 file with a byte-order mark; it is not a key.
    : text_(text), pos_(text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0) {}

std::optional<ScriptItem> ScriptReader::next() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == '\n') {
            ++line_;
            column_ = 1;
            ++pos_;
            continue;
        }
        if (c == '\r') {
            ++pos_;
            ++column_;
            continue;
        }
        if (c != '<') {
            // A UTF-8 character that code page 437 has is typed as that character
            // (so "é" is key 130); any other byte is the key with its own code.
            const auto [code, length] = typed_character(text_.substr(pos_));
            pos_ += length;
            // One column per character typed, even when it took several bytes.
            ++column_;
            return ch(code);
        }
        // Stopping at a newline too keeps an unclosed '<' from swallowing later lines up to some
        // other token's '>'.
        const std::size_t close = text_.find_first_of(">\n", pos_ + 1);
        if (close == std::string_view::npos || text_[close] != '>') {
            throw ScriptError(line_, column_, "'<' without a closing '>' (write <lt> for the key <)");
        }
        const std::string_view name = text_.substr(pos_ + 1, close - pos_ - 1);
        const auto item = token(name);
        if (!item) {
            const bool cut = name.size() > longest_token;
            throw ScriptError(line_, column_,
                              "unknown token <" + quoted_text::for_terminal(name.substr(0, longest_token)) +
                                  (cut ? "...>" : ">"));
        }
        // For <up> at column 1, close - pos_ is 3, so the column becomes 5, just past the '>'.
        column_ += static_cast<int>(close - pos_ + 1);
        pos_ = close + 1;
        return item;
    }
    return std::nullopt;
}

std::vector<ScriptItem> parse_key_script(std::string_view text) {
    std::vector<ScriptItem> items;
    ScriptReader reader(text);
    while (auto item = reader.next()) items.push_back(*item);
    return items;
}

void check_key_script(std::string_view text) {
    ScriptReader reader(text);
    while (reader.next()) {
    }
}

// reader_ views text_, so text_ must be declared before it and stay unchanged. Checking everything
// first makes a mistake near the end throw here, before a single key is played.
KeyScript::KeyScript(std::string text) : text_(std::move(text)), reader_(text_) {
    check_key_script(text_);
    current_ = reader_.next();
}

}  // namespace pc
