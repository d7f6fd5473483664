#pragma once
// The text of one bulletin as it will be stored. A plain bulletin stores
// each "\n" as CR LF, as a DOS text file does; an ANSI bulletin stores its
// bytes as they are written, its writers putting "\r\n" themselves.
#include <cstring>
#include <string>
#include <string_view>

#include "bulletin/number_format.h"

namespace dvbullet {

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
    // Each piece in turn: texts and numbers, written as the printf
    // conversions of a row would write them, without parsing a format.
    // They are gathered first and go into the bulletin as one text: a row
    // is a dozen short pieces, and a write of each cost more than its copy.
    template <typename... Pieces>
    void Put(const Pieces&... pieces) {
        Gathered gathered(*this);
        (gathered.Add(pieces), ...);
        gathered.Flush();
    }

    Mode mode() const { return mode_; }
    // The bytes as they go into the file.
    const std::string& bytes() const { return bytes_; }

private:
    // Room on the stack for the pieces of one Put; what does not fit is
    // written as it comes, after what was gathered before it.
    class Gathered {
    public:
        // The room is left as it is: only its first used_ bytes are read.
        // cppcheck-suppress uninitMemberVar
        explicit Gathered(BulletinText& out) : out_(out) {}
        // Inlined into each Put, so that a literal piece is copied as a
        // constant of its own length.
        [[gnu::always_inline]] void Add(std::string_view text) {
            if (!MakeRoom(text.size())) return out_.Write(text);
            std::memcpy(room_ + used_, text.data(), text.size());
            used_ += text.size();
        }
        void Add(Number number);
        void Flush() {
            if (used_ != 0) out_.Write(std::string_view(room_, used_));
            used_ = 0;
        }

    private:
        // False when `count` bytes will not fit even once the room is emptied.
        bool MakeRoom(std::size_t count) {
            if (count <= kRoom - used_) return true;
            Flush();
            return count <= kRoom;
        }

        static constexpr std::size_t kRoom = 256;
        BulletinText& out_;
        char room_[kRoom];
        std::size_t used_ = 0;
    };

    void WriteLines(std::string_view text);

    static constexpr std::size_t kFullGameSize = std::size_t{32} * 1024;
    Mode mode_;
    std::string bytes_;
};

// The run's two bulletins, written side by side by every section.
struct Bulletins {
    BulletinText ascii{BulletinText::Mode::Text};   // plain text, CR LF line ends
    BulletinText ansi{BulletinText::Mode::Binary};  // ANSI colours, bytes as written
};

}  // namespace dvbullet
