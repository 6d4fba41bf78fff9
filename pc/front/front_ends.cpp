// SPDX-License-Identifier: MIT
// The live front ends by name, and the choice among them by PC_DISPLAY.
#include "pc/front/front_ends.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "pc/front/terminal.h"
#include "pc/front/window.h"

namespace pc {

std::unique_ptr<Display> make_window_display(const std::string& title, Icon icon) {
    window::Options options;
    options.icon_rgba = icon.rgba;
    options.icon_size = icon.size;
    // The program's settings were checked at start: anything but "nearest" is sharp.
    const char* scale = std::getenv("PC_SCALE");
    if (scale != nullptr && std::strcmp(scale, "nearest") == 0) options.scale = window::Scale::nearest;
    auto window = window::WindowDisplay::open(title, options);
    // SDL's dummy and offscreen drivers show the game to nobody.
    if (window && window->offscreen()) return nullptr;
    return window;
}

std::unique_ptr<Display> make_terminal_display() { return terminal::open(); }

namespace {

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

std::unique_ptr<Display> open_window(const MachineOptions& o, Icon icon) { return make_window_display(o.title, icon); }
bool in_graphical_session(const MachineOptions&) { return set("DISPLAY") || set("WAYLAND_DISPLAY"); }

std::unique_ptr<Display> open_terminal(const MachineOptions&, Icon) { return make_terminal_display(); }
bool on_terminal(const MachineOptions&) { return isatty(0) && isatty(1); }

std::unique_ptr<Display> open_headless(const MachineOptions&, Icon) { return nullptr; }
// Headless without a script would end at its first key test, having shown nothing.
bool with_key_script(const MachineOptions& o) { return o.key_script.has_value(); }

namespace {

struct FrontEnd {
    std::string_view name;
    std::unique_ptr<Display> (*open)(const MachineOptions&, Icon);
    bool (*automatic)(const MachineOptions&);
    std::string_view refusal;
};

#define PC_FRONT_END_ROW(name, open, settings, automatic, refusal) FrontEnd{name, open, automatic, refusal},
constexpr FrontEnd front_ends[] = {PC_FRONT_ENDS(PC_FRONT_END_ROW)};
#undef PC_FRONT_END_ROW

}  // namespace

std::unique_ptr<Display> open_display(const MachineOptions& o, Icon icon) {
    for (const FrontEnd& f : front_ends) {
        if (o.display != f.name) continue;
        std::unique_ptr<Display> d;
        try {
            d = f.open(o, icon);
        } catch (const SettingError& e) {
            throw SettingError{"PC_DISPLAY=" + o.display + ": " + e.what()};
        }
        if (!d && !f.refusal.empty()) throw SettingError{"PC_DISPLAY=" + o.display + ": " + std::string(f.refusal)};
        return d;
    }
    // A front end that is there but cannot be used says why; that is the answer
    // when no other one opens.
    std::optional<std::string> why_not;
    for (const FrontEnd& f : front_ends) {
        if (!f.automatic(o)) continue;
        try {
            auto d = f.open(o, icon);
            if (d || f.refusal.empty()) return d;
        } catch (const SettingError& e) {
            if (!why_not) why_not = e.what();
        }
    }
    if (why_not) throw SettingError{"nowhere to show the game: " + *why_not};
    throw SettingError{
        "nowhere to show the game: no window (neither DISPLAY nor WAYLAND_DISPLAY is set, or no window "
        "opens there) and no terminal (standard input and output are not both a terminal). Play in a "
        "graphical session, in a terminal (ssh -t), or headless with a key script: PC_DISPLAY=headless "
        "PC_KEYS=FILE"};
}

}  // namespace pc
