// Checks every byte of a saved game, since a damaged file must be refused, not solved.
#include "solve/save_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "peg/savefile.h"

namespace solve {

namespace {

// A game has at most 35 jumps: each removes a peg and the last one leaves at least one.
constexpr int most_jumps = 35;
constexpr std::size_t board_bytes = 2 * hole_count;

}  // namespace

bool parse_save_bytes(const std::vector<unsigned char>& bytes, SavedGame& game, std::string& error) {
  game = SavedGame{};
  if (bytes.empty()) {
    error = "the file is empty";
    return false;
  }
  const int count = static_cast<signed char>(bytes[0]);
  if (count < 0 || count > most_jumps) {
    error = "its jump count " + std::to_string(count) + " is not between 0 and 35";
    return false;
  }
  const std::size_t want = 1 + 2 * static_cast<std::size_t>(count) + board_bytes;
  if (bytes.size() != want) {
    error = "it holds " + std::to_string(bytes.size()) + " bytes where a game of " + std::to_string(count) +
            " jumps takes " + std::to_string(want);
    return false;
  }
  for (int k = 0; k < count; ++k) {
    const int from = bytes[1 + 2 * k], to = bytes[2 + 2 * k];
    if (from < 1 || from > hole_count || to < 1 || to > hole_count) {
      error = "jump " + std::to_string(k + 1) + " names hole " +
              std::to_string(from < 1 || from > hole_count ? from : to) + ", which is not on the board";
      return false;
    }
    game.moves.push_back({from, to});
  }
  const std::size_t boards = 1 + 2 * static_cast<std::size_t>(count);
  for (int i = 0; i < hole_count; ++i) {
    const int cur = bytes[boards + 2 * i], end = bytes[boards + 2 * i + 1];
    if (cur > 1 || end > 1) {
      error = "hole " + std::to_string(i + 1) + " holds " + std::to_string(cur > 1 ? cur : end) +
              " on its " + (cur > 1 ? "current" : "endgame") + " board, where only 0 or 1 belongs";
      return false;
    }
    if (cur) game.cur_board |= hole_bit(i);
    if (end) game.end_board |= hole_bit(i);
  }
  const Geometry& geo = geometry();
  for (int k = 0; k < count; ++k) {
    bool jump = false;
    for (const Jump& j : geo.jumps) jump = jump || (j.from + 1 == game.moves[k].from && j.to + 1 == game.moves[k].to);
    if (!jump) {
      error = "its jump " + std::to_string(k + 1) + " (" + std::to_string(game.moves[k].from) + " - " +
              std::to_string(game.moves[k].to) + ") is no jump of the board";
      return false;
    }
  }
  if (count > 0 && peg_count(game.cur_board) + count > hole_count - 1) {
    error = "it has more pegs left than its " + std::to_string(count) + " jumps can leave";
    return false;
  }
  // The game's own reader has the last word on what a saved game is.
  if (!peg::decode_save(bytes)) {
    error = "tarnok itself would not load it";
    return false;
  }
  return true;
}

bool read_save_file(const std::string& path, SavedGame& game, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  std::vector<unsigned char> bytes;
  // A saved game is 145 bytes at most; reading a little past that is enough to tell.
  char buffer[512];
  in.read(buffer, sizeof buffer);
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  bytes.assign(buffer, buffer + in.gcount());
  if (in.gcount() == static_cast<std::streamsize>(sizeof buffer)) {
    error = path + " is not a saved game of tarnok: it is far too long";
    return false;
  }
  if (!parse_save_bytes(bytes, game, error)) {
    error = path + " is not a saved game of tarnok: " + error;
    return false;
  }
  return true;
}

}  // namespace solve
