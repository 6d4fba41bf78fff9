// What tarnok's page asks of the game itself: whether an uploaded file is a save this
// program would load, so a file that would not never replaces the saved game.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "peg/savefile.h"

extern "C" EMSCRIPTEN_KEEPALIVE int save_file_is_valid(const std::uint8_t* bytes, int size) {
    if (bytes == nullptr || size < 0) return 0;
    return peg::decode_save(std::span(bytes, static_cast<std::size_t>(size))).has_value() ? 1 : 0;
}
