#pragma once
// The file of one bulletin. Its bytes go to a new file beside the target
// (host/file_replacement.h), which takes the target's place only once the
// whole bulletin has been written without error. A device or a pipe in the
// target's place is written directly.
#include <memory>
#include <string>
#include <string_view>

#include "bulletin/bulletin_target.h"
#include "host/host_result.h"

namespace dvbullet {

class BulletinFile {
public:
    BulletinFile();
    ~BulletinFile();
    BulletinFile(const BulletinFile&) = delete;
    BulletinFile& operator=(const BulletinFile&) = delete;

    // Starts a bulletin for `target` (or for `dosPath`, resolved first);
    // `dosPath` is what reports name. The error when it cannot be created:
    // a read-only target, a folder that takes no new files, a pipe with no
    // reader.
    HostStatus Create(const BulletinTarget& target, const std::string& dosPath);
    HostStatus Create(const std::string& dosPath);

    // Writes the whole bulletin; the error when the write failed. Later
    // writes are dropped.
    HostStatus Write(std::string_view bytes);
    // The steps of putting it in place, as the host's FileReplacement takes
    // them (file_replacement.h); for a device or a pipe, written in place,
    // there is nothing to do.
    HostStatus KeepPrevious();
    HostStatus Prepare();
    HostStatus Install();
    HostStatus PutPreviousBack();
    void DropPrevious();
    // Removes the new file, leaving the target as it was; later writes are
    // dropped.
    void Discard();

    // True when both files end up in the same file (after following
    // symbolic links), so that only one of them may be put in place.
    bool SharesTargetWith(const BulletinFile& other) const;

    const std::string& path() const { return dosPath_; }
    // Where it goes on the host (links followed); empty before Create.
    const std::string& hostPath() const;

private:
    friend class BothOrNeither;
    struct State;
    std::string dosPath_;
    std::unique_ptr<State> state_;
};

// While `first` and then `second` are installed, from its start to Done:
// should the program end between the two renames, by a signal or an exit,
// its end handlers finish the second or put the first back
// (paired_rename.h); and so does the end of its scope without Done, as when
// an exception passes. Only files that are renamed take part; names too
// long for the handlers' room run without them.
class BothOrNeither {
public:
    BothOrNeither(const BulletinFile& first, const BulletinFile& second);
    ~BothOrNeither();
    BothOrNeither(const BothOrNeither&) = delete;
    BothOrNeither& operator=(const BothOrNeither&) = delete;
    // Both renames have been done, or put right by the caller.
    void Done();

private:
    bool armed_ = false;
};

}  // namespace dvbullet
