#include "bulletin/bulletin_text.h"

#include "bulletin/number_format.h"

namespace dvbullet {

void BulletinText::WriteLines(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', start)) {
        bytes_.append(text.substr(start, nl - start));
        bytes_.append("\r\n");
        start = nl + 1;
    }
    bytes_.append(text.substr(start));
}

void BulletinText::Write(Number number) {
    DigitsRoom room;
    const std::string_view digits = DigitsOf(room, number.value);
    bytes_.append(FieldPadding(digits, number.width), ' ').append(digits);
}

void BulletinText::Gathered::Add(Number number) {
    DigitsRoom digitsRoom;
    const std::string_view digits = DigitsOf(digitsRoom, number.value);
    const std::size_t padding = FieldPadding(digits, number.width);
    if (!MakeRoom(padding + digits.size())) return out_.Write(number);
    char* out = room_ + used_;
    for (std::size_t i = 0; i < padding; ++i) *out++ = ' ';
    for (const char digit : digits) *out++ = digit;
    used_ = static_cast<std::size_t>(out - room_);
}

}  // namespace dvbullet
