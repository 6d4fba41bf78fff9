// SPDX-License-Identifier: MIT
// A folder of one's own, entered for the life of an object: for test cases that share
// a working folder but write files of fixed names (dumps, tarnok.sav), and for fuzz
// targets, whose corpus libFuzzer keeps by paths relative to where it started.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace support {

class OwnFolder {
public:
    enum class Contents {
        emptied,  // of an earlier run's files
        kept,
    };
    // Enters dir, made first.
    explicit OwnFolder(const std::filesystem::path& dir, Contents contents = Contents::emptied)
        : back_(std::filesystem::current_path()) {
        if (contents == Contents::emptied) std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    ~OwnFolder() {
        std::error_code ignored;  // the folder left behind may be gone; nothing to do then
        std::filesystem::current_path(back_, ignored);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    // A folder of the process's own under /tmp (prefix-XXXXXX), made at the first call;
    // a process that asks again gets the same one.
    static const std::filesystem::path& temporary(const char* prefix) {
        static const std::filesystem::path dir = [prefix] {
            std::string name = std::string("/tmp/") + prefix + "-XXXXXX";
            if (!mkdtemp(name.data())) std::abort();
            return std::filesystem::path(name);
        }();
        return dir;
    }

private:
    std::filesystem::path back_;
};

}  // namespace support
