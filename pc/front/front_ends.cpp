// The live front ends by name, and the choice among them by PC_DISPLAY.
#include "pc/front/front_ends.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "pc/front/terminal.h"
#include "pc/front/window_internal.h"

namespace pc {

std::unique_ptr<Display> make_window_display(const std::string& title, Icon icon) {
    window::Options options;
    options.icon_rgba = icon.rgba;
    options.icon_size = icon.size;
    // The program's settings were checked at start: anything but "nearest" is sharp.
    const char* scale = std::getenv("PC_SCALE");
    if (scale != nullptr && std::strcmp(scale, "nearest") == 0) options.scale = window::Scale::nearest;
    return window::WindowDisplay::open(title, options);
}

std::unique_ptr<Display> make_terminal_display() { return terminal::open(); }

namespace {

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

std::unique_ptr<Display> open_display(const MachineOptions& o, Icon icon) {
    if (o.display == "headless") return nullptr;
    if (o.display == "window") {
        auto d = make_window_display(o.title, icon);
        if (!d) throw SettingError{"PC_DISPLAY=window: no window can be opened here"};
        return d;
    }
    if (o.display == "terminal") {
        auto d = make_terminal_display();
        if (!d) throw SettingError{"PC_DISPLAY=terminal: standard input and output must be a terminal"};
        return d;
    }
    if (set("DISPLAY") || set("WAYLAND_DISPLAY")) {
        if (auto d = make_window_display(o.title, icon)) return d;
    }
    if (isatty(0) && isatty(1)) {
        if (auto d = make_terminal_display()) return d;
    }
    // Headless without a script would end at its first key test, having shown nothing.
    if (!o.key_script) {
        throw SettingError{
            "nowhere to show the game: no window (neither DISPLAY nor WAYLAND_DISPLAY is set, or no window "
            "opens there) and no terminal (standard input and output are not both a terminal). Play in a "
            "graphical session, in a terminal (ssh -t), or headless with a key script: PC_DISPLAY=headless "
            "PC_KEYS=FILE"};
    }
    return nullptr;
}

}  // namespace pc
