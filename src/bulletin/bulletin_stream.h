#pragma once
// An output stream for one bulletin. A plain bulletin is a DOS text stream
// (each "\n" stored as CR LF); an ANSI bulletin is binary. Output goes to a
// new, unnamed file beside the target, which takes the target's place only
// once the whole bulletin has been written without error. A device or a pipe
// in the target's place is written directly.
#include <string>
#include <string_view>

#include "bulletin/bulletin_target.h"

class BulletinStream {
public:
    enum class Mode { Text, Binary };

    BulletinStream() = default;
    ~BulletinStream();
    BulletinStream(const BulletinStream&) = delete;
    BulletinStream& operator=(const BulletinStream&) = delete;

    // Starts a bulletin for `target` (or for `dosPath`, resolved first);
    // `dosPath` is what reports name. False, with `error` set, when it
    // cannot be created: a read-only target, a folder that takes no new
    // files, a pipe with no reader.
    bool Create(const BulletinTarget& target, const std::string& dosPath, Mode mode, int& error);
    bool Create(const std::string& dosPath, Mode mode, int& error);
    // Collects the bulletin in memory instead (tests).
    void OpenInMemory(Mode mode);

    void Write(std::string_view text);
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Writes out what is still buffered; false, with `error` set, when any
    // write so far failed.
    bool Finish(int& error);
    // Keeps the previous bulletin (a second name for it, beside it) until
    // PutPreviousBack or DropPrevious; false, with `error` set, when it
    // cannot be kept. Nothing to keep is no failure.
    bool KeepPrevious(int& error);
    // Puts the finished file in the target's place: it gets a hidden name
    // beside the target, is closed, and is renamed over it. False, with
    // `error` set, when any of that fails.
    bool Install(int& error);
    // After Install: the target as it was before, or gone again when there
    // was none.
    void PutPreviousBack();
    void DropPrevious();
    // Removes the new file, leaving the target as it was; later writes are
    // dropped.
    void Discard();

    // True when both streams end up in the same file (after following
    // symbolic links), so that only one of them may be put in place.
    bool SharesTargetWith(const BulletinStream& other) const;

    const std::string& path() const { return dosPath_; }
    // What an in-memory stream holds, as it would be stored.
    const std::string& contents() const { return memory_; }

private:
    struct State;
    Mode mode_ = Mode::Binary;
    std::string dosPath_;
    std::string memory_;
    bool inMemory_ = false;
    State* state_ = nullptr;
};

extern BulletinStream asciiBulletin;  // plain text, "wt+"
extern BulletinStream ansiBulletin;   // ANSI colours, "wb+"
