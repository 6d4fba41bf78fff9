// SPDX-License-Identifier: MIT
// DOS names found in a folder whatever their case.
#include "pc/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace dos_names {

namespace {

// Only A-Z are folded, whatever the locale, so bytes above 127 have to match exactly.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool same_dos_name(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many bytes of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
    ::closedir(dir);
    return names;
}

std::string host_name(const std::string& name, const std::string& folder) {
    struct stat st {};
    // lstat does not follow links, so even a dangling symbolic link counts as the name itself.
    if (::lstat((folder == "." ? name : folder + "/" + name).c_str(), &st) == 0) return name;
    std::string found;
    for (const std::string& n : folder_entries(folder)) {
        // readdir gives no fixed order, so the smallest match is kept: for "save.dat", "SAVE.DAT"
        // wins over "Save.dat".
        if (same_dos_name(n, name) && (found.empty() || n < found)) found = n;
    }
    return found.empty() ? name : found;
}

}  // namespace dos_names
