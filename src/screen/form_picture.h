#pragma once
// Field pictures: one format character per position of a form field, each
// deciding which typed characters that position takes.

namespace dvbullet {

// Any character a DOS file name or path may hold; a typed slash enters the
// backslash, since on this host a slash separates directories too.
constexpr char kPictureFileName = 'F';
// Any character at all.
constexpr char kPictureAny = 'X';

// True when a position with format `format` takes the character `ch` (a code
// page 437 byte 0x20 to 0xFF). An unknown format takes nothing.
bool PictureAccepts(char format, int ch);

// What a position with format `format` stores for the typed `ch` (before
// PictureAccepts decides whether it takes it).
int PictureTranslates(char format, int ch);

}  // namespace dvbullet
