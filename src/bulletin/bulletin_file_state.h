#pragma once
// What a BulletinFile keeps while it works, shared by its course of events
// (bulletin_file.cpp) and the opening of its file (bulletin_file_open.cpp).
#include <string>

#include "bulletin/bulletin_file.h"
#include "bulletin/bulletin_target.h"
#include "host/file_replacement.h"

namespace dvbullet {

struct BulletinFile::State {
    BulletinTarget target;
    FileReplacement replacement;  // of a regular target, or one not there yet
    int fd = -1;                  // a device or a pipe, written directly
    bool inPlace = false;
    HostStatus failure;  // the first failure of a write or close
    bool finished = false;
    bool installed = false;
    bool discarded = false;

    // Opens the new file beside the target, or the target itself when it is
    // a device or a pipe; the error when the target may not be replaced or
    // nothing can be opened.
    HostStatus Open();
    // A device or a pipe, opened to be written directly.
    HostStatus OpenInPlace();
    // The new file beside the target, with the target's permissions.
    HostStatus OpenNew();

    // Closes the descriptor of a device or a pipe; a failure is kept as the
    // first one.
    void Close();
};

}  // namespace dvbullet
