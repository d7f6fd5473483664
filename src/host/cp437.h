#pragma once
// Code page 437, the PC's character set, and Unicode: one table for the
// screen, for the configuration's paths on every host and for dvconfig.
#include <string>

namespace dvbullet {

// The glyph that the PC shows for `byte` (0 shows as a blank).
char32_t Cp437ToUnicode(unsigned char byte);

// The byte 0x80 to 0xFF whose glyph is `codePoint`, or -1 when code page 437
// has no such character above ASCII.
int UnicodeToCp437(char32_t codePoint);

// A plain ASCII character that looks like `byte`, for terminals that cannot
// show the glyph: lines as - | +, shades and blocks as #, accented letters
// as their base letter.
char Cp437AsciiLookAlike(unsigned char byte);

// The characters of `text` in code page 437 (bytes below 0x80 are ASCII, as
// in a path) as UTF-8.
std::string Cp437TextToUtf8(const std::string& text);
// UTF-8 `text` in code page 437; false, with `cp437` unchanged, when it is no
// valid UTF-8 or holds a character above ASCII that code page 437 lacks.
bool Utf8TextToCp437(const std::string& text, std::string& cp437);
// True when `text` is valid UTF-8.
bool IsUtf8(const std::string& text);

}  // namespace dvbullet
