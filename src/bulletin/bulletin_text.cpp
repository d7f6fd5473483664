/*
 * Stores line ends of a plain bulletin as CR LF, and turns numbers into padded text for Put.
 */
#include "bulletin/bulletin_text.h"

#include "bulletin/number_format.h"

namespace dvbullet {

// "A\nB" becomes A, CR, LF, B; a CR already before the line feed is kept, giving two.
void BulletinText::WriteLines(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', start)) {
        bytes_.append(text.substr(start, nl - start));
        bytes_.append("\r\n");
        start = nl + 1;
    }
    bytes_.append(text.substr(start));
}

// A field wider than NumberField holds is padded by NumberText.
void BulletinText::Gathered::Add(Number number) {
    if (number.width > NumberField::kMaxWidth) return Add(NumberText(number.value, number.width));
    Add(NumberField(number.value, number.width).text());
}

}  // namespace dvbullet
