#pragma once
// A file put in place whole. The new bytes go to a new file beside the
// target: one without a name where the host can make one (it goes away with
// its descriptor however the program ends), else a hidden one under an
// unfinished name (replacement_names.h), which Windows removes as its last
// handle closes until that is called off, and which the end handlers and a
// later run remove where nothing does. Only once the whole file is written
// does it get a name and take the target's place by a rename; the previous
// file may be kept under a second name until then, and put back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/dos_walk.h"
#include "host/host_file.h"
#include "host/host_folder.h"
#include "host/host_result.h"

namespace dvbullet {

// Why no new file may take the place of `entry` (a regular file or none),
// success when one may: a folder (EISDIR), anything but a regular file
// (ESPIPE), one no one may write, the host's form of DOS's read-only
// attribute, which is kept whoever runs the program, or one the acting
// identity may not write (EACCES: a rename would get round its
// permissions), a folder marked append-only or immutable (EPERM: the new
// file could be written but never take the old one's place).
HostStatus RefusalOfReplacing(const HostEntry& entry);

// What the new file is given: permission bits, and for root an owner and
// group (none: those it was made with, the acting identity's).
struct ReplacementAttributes {
    std::uint32_t mode = 0;
    std::optional<HostOwnership> ownership;
};

class FileReplacement {
public:
    FileReplacement() = default;
    // Whatever is not in place yet goes; a previous file still kept too.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Opens the new file beside `entry` (which RefusalOfReplacing allows)
    // with `attributes`; `durable`, it is put on the disk before it is
    // closed. The error when none can be made.
    HostStatus Start(const HostEntry& entry, const ReplacementAttributes& attributes, bool durable);
    // Writes `bytes` whole, and closes a named file; the first error of the
    // write or the close.
    HostStatus Write(std::string_view bytes);
    // Keeps the previous file under a second name until PutPreviousBack or
    // DropPrevious; nothing to keep is no failure.
    HostStatus KeepPrevious();
    // Gives the written file its unfinished name and closes it, so that all
    // that is left to fail is the rename.
    HostStatus Prepare();
    // Renames the new file over the target (after Prepare, done first where
    // it was not).
    HostStatus Install();
    // After Install: the previous file put back, or the target gone again
    // when there was none (ENOTSUP when none was kept to put back).
    HostStatus PutPreviousBack();
    void DropPrevious();
    // Removes the new file, leaving the target as it was.
    void Discard();

    // The new file's unfinished name, once it has one (empty once installed).
    const std::string& newName() const { return newName_; }
    // The previous file's second name, while it is kept.
    const std::string& keptName() const { return keptName_; }

private:
    void Close();
    void Remove(std::string& name);
    HostStatus OpenNamed();
    // Links a file made without a name under an unfinished one.
    HostStatus LinkUnnamed();
    std::string WritePath() const;

    HostEntry entry_;
    bool previous_ = false;  // a file there to replace
    bool durable_ = false;
    int fd_ = -1;
    bool unnamed_ = false;  // goes away with its descriptor until it is named
    std::string newName_;
    std::string keptName_;
    int error_ = 0;  // the first failure of a write or close
    bool installed_ = false;
};

}  // namespace dvbullet
