// SPDX-License-Identifier: MIT
// The table from SDL scan codes to PC keys (scan code, character) in each shift state.
#include "pc/front/window_keys.h"

#include <cstdint>

namespace pc::window {

namespace {

// What a key gives in one shift state.
struct Code {
    // A default Code is none, so a state without an entry gives no key. A text code carries no
    // value, because the character comes later from SDL's own text input.
    enum class Kind : std::uint8_t { none, text, one, two } kind = Kind::none;
    std::uint8_t value = 0;  // the character of a one-code key, the scan code of a two-code key
};

constexpr Code none{};
constexpr Code text{Code::Kind::text, 0};
// Takes an int so that rows can pass arithmetic such as ch - 'a' + 1; the result must fit in 8
// bits.
constexpr Code one(int ch) { return Code{Code::Kind::one, static_cast<std::uint8_t>(ch)}; }
// The value is what the program receives in that shift state and can differ from the key's own
// scan code: Ctrl+Home gives 119, though Home is 71.
constexpr Code two(int scan) { return Code{Code::Kind::two, static_cast<std::uint8_t>(scan)}; }

// Rows are filled by position, so the order plain, shift, ctrl, alt must match the helpers and the
// entries written out in full.
struct Row {
    SDL_Scancode sdl;
    std::uint8_t scan;  // the PC's scan code of the key
    Code plain, shift, ctrl, alt;
    bool keypad = false;  // with Num Lock on (and no Shift) it types its character
};

// Ctrl turns a to z into 1 to 26 (q is the 17th letter, so Ctrl+Q gives 17), and Alt gives the
// key's own scan code (Alt+Q gives 16). Plain and Shift stay text so that the layout and Caps Lock
// choose the character.
constexpr Row letter(SDL_Scancode sdl, int scan, char ch) {
    return {sdl, static_cast<std::uint8_t>(scan), text, text, one(ch - 'a' + 1), two(scan)};
}
// Ctrl and Alt are passed in because they follow no single rule: Alt+1 gives 120 while the key's
// scan code is 2, but Alt+[ gives its own 26.
constexpr Row printable(SDL_Scancode sdl, int scan, Code ctrl, Code alt) {
    return {sdl, static_cast<std::uint8_t>(scan), text, text, ctrl, alt};
}
// F1-F10: plain 59-68, Shift 84-93, Ctrl 94-103, Alt 104-113.
constexpr Row function_key(SDL_Scancode sdl, int n) {
    // Holds for n from 1 to 10 only: n = 11 would make Shift give 94, which is already Ctrl+F1.
    // F12 therefore has a row of its own.
    return {sdl, static_cast<std::uint8_t>(58 + n), two(58 + n), two(83 + n), two(93 + n),
            two(103 + n)};
}
// The grey keys of the enhanced keyboard: the same codes with and without Shift.
constexpr Row grey(SDL_Scancode sdl, int scan, int ctrl_scan, int alt_scan) {
    return {sdl, static_cast<std::uint8_t>(scan), two(scan), two(scan), two(ctrl_scan),
            two(alt_scan)};
}
// Plain and Shift share the cursor code; typing a digit is left to the flag, which translate_key
// tests. Alt with these keys gives nothing.
constexpr Row keypad(SDL_Scancode sdl, int scan, Code plain, int ctrl_scan) {
    return {sdl, static_cast<std::uint8_t>(scan), plain, plain, two(ctrl_scan), none, true};
}

// Each SDL code has one row, so the order of rows is free; PC scan codes may repeat, as 28 does
// for both Enter keys. The keypad's / * - + use printable because they type the same character
// whatever Num Lock says.
constexpr Row key_table[] = {
    {SDL_SCANCODE_ESCAPE, 1, one(27), one(27), one(27), two(1)},
    {SDL_SCANCODE_BACKSPACE, 14, one(8), one(8), one(127), two(14)},
    {SDL_SCANCODE_TAB, 15, one(9), two(15), two(148), two(165)},
    {SDL_SCANCODE_RETURN, 28, one(13), one(13), one(10), two(28)},
    {SDL_SCANCODE_KP_ENTER, 28, one(13), one(13), one(10), two(166)},
    printable(SDL_SCANCODE_SPACE, 57, one(32), one(32)),

    letter(SDL_SCANCODE_Q, 16, 'q'), letter(SDL_SCANCODE_W, 17, 'w'),
    letter(SDL_SCANCODE_E, 18, 'e'), letter(SDL_SCANCODE_R, 19, 'r'),
    letter(SDL_SCANCODE_T, 20, 't'), letter(SDL_SCANCODE_Y, 21, 'y'),
    letter(SDL_SCANCODE_U, 22, 'u'), letter(SDL_SCANCODE_I, 23, 'i'),
    letter(SDL_SCANCODE_O, 24, 'o'), letter(SDL_SCANCODE_P, 25, 'p'),
    letter(SDL_SCANCODE_A, 30, 'a'), letter(SDL_SCANCODE_S, 31, 's'),
    letter(SDL_SCANCODE_D, 32, 'd'), letter(SDL_SCANCODE_F, 33, 'f'),
    letter(SDL_SCANCODE_G, 34, 'g'), letter(SDL_SCANCODE_H, 35, 'h'),
    letter(SDL_SCANCODE_J, 36, 'j'), letter(SDL_SCANCODE_K, 37, 'k'),
    letter(SDL_SCANCODE_L, 38, 'l'), letter(SDL_SCANCODE_Z, 44, 'z'),
    letter(SDL_SCANCODE_X, 45, 'x'), letter(SDL_SCANCODE_C, 46, 'c'),
    letter(SDL_SCANCODE_V, 47, 'v'), letter(SDL_SCANCODE_B, 48, 'b'),
    letter(SDL_SCANCODE_N, 49, 'n'), letter(SDL_SCANCODE_M, 50, 'm'),

    printable(SDL_SCANCODE_1, 2, none, two(120)), printable(SDL_SCANCODE_2, 3, two(3), two(121)),
    printable(SDL_SCANCODE_3, 4, none, two(122)), printable(SDL_SCANCODE_4, 5, none, two(123)),
    printable(SDL_SCANCODE_5, 6, none, two(124)), printable(SDL_SCANCODE_6, 7, one(30), two(125)),
    printable(SDL_SCANCODE_7, 8, none, two(126)), printable(SDL_SCANCODE_8, 9, none, two(127)),
    printable(SDL_SCANCODE_9, 10, none, two(128)), printable(SDL_SCANCODE_0, 11, none, two(129)),
    printable(SDL_SCANCODE_MINUS, 12, one(31), two(130)),
    printable(SDL_SCANCODE_EQUALS, 13, none, two(131)),
    printable(SDL_SCANCODE_LEFTBRACKET, 26, one(27), two(26)),
    printable(SDL_SCANCODE_RIGHTBRACKET, 27, one(29), two(27)),
    printable(SDL_SCANCODE_SEMICOLON, 39, none, two(39)),
    printable(SDL_SCANCODE_APOSTROPHE, 40, none, two(40)),
    printable(SDL_SCANCODE_GRAVE, 41, none, two(41)),
    printable(SDL_SCANCODE_BACKSLASH, 43, one(28), two(43)),
    printable(SDL_SCANCODE_NONUSHASH, 43, one(28), two(43)),
    printable(SDL_SCANCODE_COMMA, 51, none, two(51)),
    printable(SDL_SCANCODE_PERIOD, 52, none, two(52)),
    printable(SDL_SCANCODE_SLASH, 53, none, two(53)),
    printable(SDL_SCANCODE_NONUSBACKSLASH, 86, one(28), none),

    function_key(SDL_SCANCODE_F1, 1), function_key(SDL_SCANCODE_F2, 2),
    function_key(SDL_SCANCODE_F3, 3), function_key(SDL_SCANCODE_F4, 4),
    function_key(SDL_SCANCODE_F5, 5), function_key(SDL_SCANCODE_F6, 6),
    function_key(SDL_SCANCODE_F7, 7), function_key(SDL_SCANCODE_F8, 8),
    function_key(SDL_SCANCODE_F9, 9), function_key(SDL_SCANCODE_F10, 10),
    {SDL_SCANCODE_F12, 134, two(134), two(136), two(138), two(140)},

    grey(SDL_SCANCODE_HOME, 71, 119, 151), grey(SDL_SCANCODE_UP, 72, 141, 152),
    grey(SDL_SCANCODE_PAGEUP, 73, 132, 153), grey(SDL_SCANCODE_LEFT, 75, 115, 155),
    grey(SDL_SCANCODE_RIGHT, 77, 116, 157), grey(SDL_SCANCODE_END, 79, 117, 159),
    grey(SDL_SCANCODE_DOWN, 80, 145, 160), grey(SDL_SCANCODE_PAGEDOWN, 81, 118, 161),
    grey(SDL_SCANCODE_INSERT, 82, 146, 162), grey(SDL_SCANCODE_DELETE, 83, 147, 163),

    // Num Lock off: the keypad's cursor keys. Keypad 5 gives nothing then, as on the
    // original BIOS.
    keypad(SDL_SCANCODE_KP_7, 71, two(71), 119), keypad(SDL_SCANCODE_KP_8, 72, two(72), 141),
    keypad(SDL_SCANCODE_KP_9, 73, two(73), 132), keypad(SDL_SCANCODE_KP_4, 75, two(75), 115),
    keypad(SDL_SCANCODE_KP_5, 76, none, 143), keypad(SDL_SCANCODE_KP_6, 77, two(77), 116),
    keypad(SDL_SCANCODE_KP_1, 79, two(79), 117), keypad(SDL_SCANCODE_KP_2, 80, two(80), 145),
    keypad(SDL_SCANCODE_KP_3, 81, two(81), 118), keypad(SDL_SCANCODE_KP_0, 82, two(82), 146),
    keypad(SDL_SCANCODE_KP_PERIOD, 83, two(83), 147),
    printable(SDL_SCANCODE_KP_DIVIDE, 53, two(149), two(164)),
    printable(SDL_SCANCODE_KP_MULTIPLY, 55, two(150), none),
    printable(SDL_SCANCODE_KP_MINUS, 74, two(142), two(74)),
    printable(SDL_SCANCODE_KP_PLUS, 78, two(144), two(78)),
};

// The pointer refers to the constant table and stays valid for the whole run; nullptr means the
// key has no row.
const Row* find_row(SDL_Scancode sdl) {
    for (const Row& row : key_table) {
        if (row.sdl == sdl) return &row;
    }
    return nullptr;
}

KeyPress press_of(Code code) {
    switch (code.kind) {
    case Code::Kind::none: return {};
    case Code::Kind::text: return {KeyPress::Kind::text, {}};
    case Code::Kind::one: return {KeyPress::Kind::key, Key::character(code.value)};
    case Code::Kind::two: return {KeyPress::Kind::key, Key::extended(code.value)};
    }
    // Reached only if kind holds a value outside the enumeration; it gives no key.
    return {};
}

}  // namespace

// The order of the tests is the priority: break keys, then Ctrl or Alt, then Num Lock, then Shift.
// Ctrl+Shift+Home thus gives the Ctrl code 119, and Shift is ignored.
KeyPress translate_key(SDL_Scancode scancode, Uint16 mods) {
    const bool ctrl = (mods & KMOD_CTRL) != 0;
    // Only the left Alt: the right one is AltGr on many layouts and types characters.
    const bool alt = (mods & KMOD_LALT) != 0;
    const bool shift = (mods & KMOD_SHIFT) != 0;
    const bool num_lock = (mods & KMOD_NUM) != 0;

    // Must come before the table lookup: the row for C would give character 3, and Pause and
    // Scroll Lock have no row, so with Ctrl they would give nothing.
    if (ctrl && !alt &&
        (scancode == SDL_SCANCODE_C || scancode == SDL_SCANCODE_PAUSE ||
         scancode == SDL_SCANCODE_SCROLLLOCK)) {
        return {KeyPress::Kind::ctrl_break, {}};
    }
    // Counts as a break under any modifiers, even Ctrl+Alt, which silences the keys in the table.
    if (scancode == SDL_SCANCODE_CANCEL) return {KeyPress::Kind::ctrl_break, {}};

    const Row* row = find_row(scancode);
    if (row == nullptr) {
        // Modifiers and keys the table does not know: a character they type (a
        // layout's extra keys, composed text) still comes through as text.
        return (ctrl || alt) ? KeyPress{} : KeyPress{KeyPress::Kind::text, {}};
    }
    // Has to precede the two single tests, or Ctrl+Alt would be taken for Ctrl alone.
    if (ctrl && alt) return {};
    if (ctrl) return press_of(row->ctrl);
    if (alt) return press_of(row->alt);
    // With Num Lock on, keypad 7 types its character; with Shift held as well it falls through to
    // the cursor code 71. Ctrl and Alt have returned by now, so Ctrl+keypad 7 is 119 in either Num
    // Lock state.
    if (row->keypad && num_lock && !shift) return {KeyPress::Kind::text, {}};
    return press_of(shift ? row->shift : row->plain);
}

}  // namespace pc::window
