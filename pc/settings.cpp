// SPDX-License-Identifier: MIT
// The PC_* settings a program reads from its environment, one row each.
#include "pc/settings.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "pc/front/front_end_settings.h"
#include "pc/front/key_script.h"
#include "pc/front/key_script_file.h"
#include "pc/quoted.h"

namespace pc {

namespace {

struct AdapterName {
    std::string_view name;
    AdapterKind kind;
};
constexpr AdapterName adapters[] = {
    {"vga", AdapterKind::vga}, {"ega", AdapterKind::ega}, {"cga", AdapterKind::cga}, {"mono", AdapterKind::mono}};
constexpr auto adapter_names = [] {
    std::array<std::string_view, std::size(adapters)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = adapters[i].name;
    return names;
}();

void read_adapter(const std::string& value, MachineOptions& o) {
    if (value.empty()) return;  // the default: VGA
    for (const AdapterName& a : adapters) {
        if (value == a.name) {
            o.adapter = a.kind;
            return;
        }
    }
    throw SettingError{"unknown PC_ADAPTER '" + value + "' (use " + one_of(adapter_names) + ")"};
}

void read_display(const std::string& value, MachineOptions& o) {
    o.display = value;
    check_front_end_settings(o.display);  // the front ends' own settings with it
}

void read_keys(const std::string& value, MachineOptions& o) {
    if (value.empty()) return;
    o.key_script = read_key_script_file(value);
    try {
        check_key_script(*o.key_script);
    } catch (const ScriptError& e) {
        throw SettingError{quoted_text::for_terminal(value) + ": " + e.what()};
    }
}

void read_ticks(const std::string& value, MachineOptions& o) {
    if (value.empty()) return;
    char* end = nullptr;
    const unsigned long long t = std::strtoull(value.c_str(), &end, 10);
    if (*end != '\0' || value[0] == '-' || t >= ticks_per_day) {
        throw SettingError{"PC_TICKS must be a tick count from 0 to " + std::to_string(ticks_per_day - 1)};
    }
    o.start_ticks = static_cast<std::uint32_t>(t);
}

struct Setting {
    const char* variable;
    // Takes the variable's value (empty when unset) into the options; throws SettingError.
    void (*read)(const std::string& value, MachineOptions& options);
};

// In the order they are checked: the first bad one is the one reported.
constexpr Setting settings[] = {
    {"PC_ADAPTER", read_adapter},
    {"PC_DISPLAY", read_display},
    {"PC_KEYS", read_keys},
    {"PC_DUMP", [](const std::string& value, MachineOptions& o) { o.dump_prefix = value; }},
    {"PC_TRACE", [](const std::string& value, MachineOptions& o) { o.trace_path = value; }},
    {"PC_TICKS", read_ticks},
};

}  // namespace

MachineOptions read_settings(const std::string& title) {
    MachineOptions o;
    o.title = title;
    for (const Setting& s : settings) {
        const char* value = std::getenv(s.variable);
        s.read(value != nullptr ? value : "", o);
    }
    return o;
}

}  // namespace pc
