#pragma once
// A folder's append-only or immutable mark, put on and taken off with
// chattr: only root may, and only on a file system that keeps such marks.
#include <cstdlib>
#include <string>

// Runs `chattr CHANGE PATH` (CHANGE as "+a" or "-i"); true when it did.
inline bool ChangeAttributes(const std::string& change, const std::string& path) {
    const std::string command = "chattr " + change + " '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}
