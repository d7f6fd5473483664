#pragma once
// The text of one bulletin as it will be stored. A plain bulletin is a DOS
// text stream (each "\n" stored as CR LF); an ANSI bulletin is binary, its
// writers putting "\r\n" themselves.
#include <string>
#include <string_view>

class BulletinText {
public:
    enum class Mode { Text, Binary };

    explicit BulletinText(Mode mode) : mode_(mode) {}

    void Write(std::string_view text);
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    Mode mode() const { return mode_; }
    // The bytes as they go into the file.
    const std::string& bytes() const { return bytes_; }

private:
    Mode mode_;
    std::string bytes_;
};

// The run's two bulletins, written side by side by every section.
struct Bulletins {
    BulletinText ascii{BulletinText::Mode::Text};   // plain text, "wt+"
    BulletinText ansi{BulletinText::Mode::Binary};  // ANSI colours, "wb+"
};
