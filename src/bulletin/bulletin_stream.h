#pragma once
// An output stream for one bulletin. A plain bulletin is a DOS text stream
// (each "\n" stored as CR LF); an ANSI bulletin is binary. Output goes to a
// new file beside the target, which takes the target's place only when the
// whole bulletin has been written without error.
#include <string>
#include <string_view>

class BulletinStream {
public:
    enum class Mode { Text, Binary };

    BulletinStream() = default;
    ~BulletinStream();
    BulletinStream(const BulletinStream&) = delete;
    BulletinStream& operator=(const BulletinStream&) = delete;

    // Starts a bulletin for `dosPath`. False, with `error` set, when it
    // cannot be created.
    bool Create(const std::string& dosPath, Mode mode, int& error);
    // Collects the bulletin in memory instead (tests).
    void OpenInMemory(Mode mode);

    void Write(std::string_view text);
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Flushes and closes the new file; false, with `error` set, when any
    // write so far or the flush failed.
    bool Finish(int& error);
    // Puts the finished file in the target's place; false, with `error` set,
    // when that fails.
    bool Install(int& error);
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
