// SPDX-License-Identifier: MIT
// Reads tarnok's saved game through the game's own decoder, and words what it refuses.
#include "solve/save_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "peg/save_format.h"
#include "solve/wording.h"

namespace solve {

namespace {

// Turns the decoder's fault into a clause whose "it" or "its" is the file, because read_save_file
// puts the path and "is not a saved game of tarnok: " before it. Each case reads just the fields
// of the error that its message needs.
std::string describe(const peg::SaveError& e) {
    using peg::SaveFault;
    const std::string count = std::to_string(e.count);
    // A negative count would wrap to a huge number in the unsigned type, so it becomes 0 here; the
    // bad_count message uses the signed text above and still shows the value as it was.
    const auto count_n = static_cast<std::uint64_t>(e.count < 0 ? 0 : e.count);
    switch (e.fault) {
        case SaveFault::empty: return "the file is empty";
        case SaveFault::bad_count:
            return "its jump count " + count + " is not between 0 and " + std::to_string(peg::max_saved_moves);
        // By the layout in the header, a game of 3 jumps takes 75 + 2 * 3 = 81 bytes.
        case SaveFault::wrong_size:
            return "it holds " + counted(e.size, "byte") + " where a game of " + counted(count_n, "jump") + " takes " +
                   std::to_string(e.expected_size);
        case SaveFault::hole_off_board:
            return "jump " + std::to_string(e.jump) + " names hole " + std::to_string(e.value) +
                   ", which is not on the board";
        case SaveFault::not_a_jump:
            return "its jump " + std::to_string(e.jump) + " (" + std::to_string(e.from) + " - " + std::to_string(e.to) +
                   ") is no jump of the board";
        case SaveFault::bad_board_byte:
            return "hole " + std::to_string(e.hole) + " holds " + std::to_string(e.value) + " on its " +
                   (e.endgame ? "endgame" : "current") + " board, where only 0 or 1 belongs";
        case SaveFault::too_many_pegs:
            return "it has more pegs left than its " + counted(count_n, "jump") + " can leave";
        case SaveFault::no_peg: return "its current board has no peg left after " + counted(count_n, "jump");
    }
    // Reached only for a fault that no case above names.
    return "tarnok itself would not load it";
}

// Closes the descriptor on every path out.
struct FileHandle {
    int fd;
    ~FileHandle() {
        // A failed open leaves -1 here, which must not be closed.
        if (fd >= 0) close(fd);
    }
};

}  // namespace

bool parse_save_bytes(const std::vector<unsigned char>& bytes, SavedGame& game, std::string& error) {
    // Cleared before decoding, so refused bytes leave an empty game and not the caller's old one;
    // the boards also have to start at 0 for the bits or-ed in below.
    game = SavedGame{};
    const peg::DecodedSave decoded = peg::decode_save(bytes);
    if (!decoded) {
        error = describe(decoded.error());
        return false;
    }
    for (int k = 0; k < decoded->move_count; ++k) {
        const peg::Move& m = decoded->moves[static_cast<std::size_t>(k)];
        // Moves keep the file's hole numbers, which count from 1, while the board bits below count
        // from 0: hole 1 is bit index 0.
        game.moves.push_back({m.from, m.to});
    }
    for (int i = 0; i < hole_count; ++i) {
        if (decoded->cur_board[static_cast<std::size_t>(i)]) game.cur_board |= hole_bit(i);
        if (decoded->end_board[static_cast<std::size_t>(i)]) game.end_board |= hole_bit(i);
    }
    return true;
}

bool read_save_file(const std::string& path, SavedGame& game, std::string& error) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
    FileHandle file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        error = "cannot open " + shown(path) + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the answer holds for the very file that is
    // read below.
    if (fstat(file.fd, &info) != 0) {
        error = "cannot read " + shown(path) + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = shown(path) + " is not a saved game of tarnok: it is not a regular file";
        return false;
    }
    // A saved game is 145 bytes at most; reading a little past that is enough to tell.
    std::array<unsigned char, 512> buffer{};
    std::size_t got = 0;
    // One read may return fewer bytes than asked for, so reading goes on until end of file or a
    // full buffer; a signal's interruption is just tried again.
    while (got < buffer.size()) {
        const ssize_t n = read(file.fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + shown(path) + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // A full buffer means 512 bytes or more, and the rest was never read, so it is refused before
    // decoding.
    if (got == buffer.size()) {
        error = shown(path) + " is not a saved game of tarnok: it is far too long";
        return false;
    }
    // Only the bytes read are passed on, since the buffer's zero padding would falsify the size
    // the decoder checks.
    const std::vector<unsigned char> bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
    if (!parse_save_bytes(bytes, game, error)) {
        error = shown(path) + " is not a saved game of tarnok: " + error;
        return false;
    }
    return true;
}

}  // namespace solve
