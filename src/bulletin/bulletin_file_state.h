#pragma once
// What a BulletinFile keeps while it works, shared by its course of events
// (bulletin_file.cpp) and the opening and naming of its new file
// (bulletin_file_open.cpp).
#include <functional>
#include <string>

#include "bulletin/bulletin_file.h"
#include "bulletin/bulletin_target.h"

namespace dvbullet {

struct BulletinFile::State {
    BulletinTarget target;
    int fd = -1;
    bool inPlace = false;  // a device or a pipe, written directly
    bool unnamed = false;  // the new file goes away with its descriptor until it is named or kept
    std::string newName;   // the new file's name beside the target, once it has one
    std::string keptName;  // the previous bulletin's second name, while it is kept
    int error = 0;         // the first failure of a write or close
    std::string refusal;   // why the target was refused, where the host's reason would not say it
    bool finished = false;
    bool installed = false;
    bool discarded = false;

    std::string WritePath() const {
        return newName.empty() ? target.hostPath : PathIn(*target.folder, newName);
    }

    // Opens the new file beside the target, or the target itself when it is
    // a device or a pipe; the error when the target may not be replaced or
    // nothing can be opened.
    HostStatus Open();

    // A device or a pipe, opened to be written directly.
    HostStatus OpenInPlace();
    // The new file beside the target, unnamed where the host can do that,
    // with the target's permissions.
    HostStatus OpenNew();
    // Gives the complete, unnamed file a lasting name beside the target (or
    // keeps the one it was made with).
    HostStatus GiveName();

    // Closes the descriptor; a failure is kept as the first error.
    void Close();
    // Removes the file `name` beside the target (when there is one) and
    // forgets it.
    void Remove(std::string& name);
};

// Gives a file of this run a fresh unfinished name beside `target` by
// `make` (which creates the name in the target's folder, or gives its
// failure), and gives the name; it is remembered for removal first, so no end
// of the program can leave it behind.
HostResult<std::string> MakeUnfinishedName(const BulletinTarget& target,
                                           const std::function<HostStatus(const std::string&)>& make);

// Why the host will not let this run put a new file in the place of a
// regular target, existing or not (the target's permissions, its folder's
// attributes), success when it will.
HostStatus RefusalOfPlacing(const BulletinTarget& target);

}  // namespace dvbullet
