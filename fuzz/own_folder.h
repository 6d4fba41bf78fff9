// A temporary folder of the fuzzer's own, entered only for one run of a target
// that writes files: libFuzzer keeps its corpus by paths relative to where it
// was started, so the target must come back out.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class OwnFolder {
public:
    // prefix names the folder, made once per process under /tmp.
    explicit OwnFolder(const char* prefix) {
        static const std::string dir = [prefix] {
            std::string name = std::string("/tmp/") + prefix + "-XXXXXX";
            if (!mkdtemp(name.data())) std::abort();
            return name;
        }();
        back_ = open(".", O_RDONLY | O_DIRECTORY);
        if (back_ < 0 || chdir(dir.c_str()) != 0) std::abort();
    }
    ~OwnFolder() {
        if (fchdir(back_) != 0) std::abort();
        close(back_);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

private:
    int back_;
};
