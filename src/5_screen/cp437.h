#pragma once
// Code page 437, the PC's character set, and Unicode.

// The glyph that the PC shows for `byte` (0 shows as a blank).
char32_t Cp437ToUnicode(unsigned char byte);

// The byte 0x80 to 0xFF whose glyph is `codePoint`, or -1 when code page 437
// has no such character above ASCII.
int UnicodeToCp437(char32_t codePoint);

// A plain ASCII character that looks like `byte`, for terminals that cannot
// show the glyph: lines as - | +, shades and blocks as #, accented letters
// as their base letter.
char Cp437AsciiLookAlike(unsigned char byte);
