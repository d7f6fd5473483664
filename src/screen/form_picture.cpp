#include "screen/form_picture.h"

#include <string_view>

namespace dvbullet {

namespace {

// Wildcards, separators and redirection signs that DOS keeps out of names.
constexpr std::string_view kRefusedInFileNames = "*? ;,=+<>|/[]\"";

bool IsFileNameCharacter(int ch) {
    return kRefusedInFileNames.find(static_cast<char>(ch)) == std::string_view::npos;
}

}  // namespace

bool PictureAccepts(char format, int ch) {
    if (ch < 0x20 || ch > 0xFF || ch == 0x7F) return false;
    switch (format) {
        case kPictureFileName: return IsFileNameCharacter(ch);
        case kPictureAny: return true;
        default: return false;
    }
}

int PictureTranslates(char format, int ch) { return format == kPictureFileName && ch == '/' ? '\\' : ch; }

}  // namespace dvbullet
