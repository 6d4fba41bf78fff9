// SPDX-License-Identifier: MIT
// Fuzzes the key-script parser: any text either parses or is refused with a
// position inside the text; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pc/front/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto items = pc::parse_key_script(text);
        if (items.size() > size) std::abort();  // every item takes at least one character
    } catch (const pc::ScriptError& e) {
        if (e.line < 1 || e.column < 1 || static_cast<std::size_t>(e.line) > size + 1) std::abort();
    }
    return 0;
}
