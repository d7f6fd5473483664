#pragma once
// Two files put in place one after the other (the two bulletins): should
// the program end between the two renames, its end handlers finish the
// second one, or, where that cannot be done, put the first back, so that
// readers never find one new file beside one old one.
#include <string>

#include "host/host_folder.h"

namespace dvbullet {

// One of the two renames: `from` to `to` in `folder`.
struct PairedRename {
    const HostFolder* folder = nullptr;
    std::string from;
    std::string to;
};

// Arms the handlers for the two renames; `firstKept` is the name of the
// first target's previous file kept in its folder (empty when none was kept;
// then `firstHadPrevious` false means the first target is removed to put it
// back). The folders must stay open until DisarmPairedRename. False when the
// names do not fit the room kept for them: nothing is armed then.
bool ArmPairedRename(const PairedRename& first, const std::string& firstKept, bool firstHadPrevious,
                     const PairedRename& second);
void DisarmPairedRename();

// For the end handlers, safe in a signal handler: when the first rename is
// done and the second is not, does the second, or else puts the first back.
void FinishPairedRename();

}  // namespace dvbullet
