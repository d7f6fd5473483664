#pragma once
// The text of one bulletin as it will be stored. A plain bulletin is a DOS
// text stream (each "\n" stored as CR LF); an ANSI bulletin is binary, its
// writers putting "\r\n" themselves.
#include <string>
#include <string_view>

// A whole number right-justified in a field of `width` characters, as
// printf's "%*ld" writes it (a longer number is not cut).
struct Number {
    long value;
    int width = 0;
};

// The text of a field as printf's "%s" writes it: up to its first zero byte.
inline std::string_view AsCString(const std::string& text) { return std::string_view(text.c_str()); }

class BulletinText {
public:
    enum class Mode { Text, Binary };

    // Room for the bulletin of a full game from the start: it grows without
    // being copied, and memory it does not use is never touched.
    explicit BulletinText(Mode mode) : mode_(mode) { bytes_.reserve(kFullGameSize); }

    // Inline: a row is written in many short pieces.
    void Write(std::string_view text) {
        if (mode_ == Mode::Binary) bytes_.append(text);
        else WriteLines(text);
    }
    void Write(Number number);
    // Each piece in turn: texts and numbers, written as the printf
    // conversions of a row would write them, without parsing a format.
    template <typename... Pieces>
    void Put(const Pieces&... pieces) {
        (Write(pieces), ...);
    }

    Mode mode() const { return mode_; }
    // The bytes as they go into the file.
    const std::string& bytes() const { return bytes_; }

private:
    void WriteLines(std::string_view text);

    static constexpr std::size_t kFullGameSize = std::size_t{32} * 1024;
    Mode mode_;
    std::string bytes_;
};

// The run's two bulletins, written side by side by every section.
struct Bulletins {
    BulletinText ascii{BulletinText::Mode::Text};   // plain text, "wt+"
    BulletinText ansi{BulletinText::Mode::Binary};  // ANSI colours, "wb+"
};
