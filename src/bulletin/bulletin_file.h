#pragma once
// The file of one bulletin. Its bytes go to a new, unnamed file beside the
// target, which takes the target's place only once the whole bulletin has
// been written without error. A device or a pipe in the target's place is
// written directly.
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
    // Keeps the previous bulletin (a second name for it, beside it) until
    // PutPreviousBack or DropPrevious; the error when it cannot be kept.
    // Nothing to keep is no failure.
    HostStatus KeepPrevious();
    // Readies the finished file for its rename: it gets a hidden name beside
    // the target and is closed, so all that is left to fail is the rename.
    // The error when any of that fails.
    HostStatus Prepare();
    // Puts the finished file in the target's place (after Prepare, which it
    // does first where it was not done): renamed over the target. The error
    // when that fails.
    HostStatus Install();
    // After Install: the target as it was before, or gone again when there
    // was none. The error when it cannot be put back.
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
