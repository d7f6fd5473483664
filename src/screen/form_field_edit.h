#pragma once
// Editing one form field: a fixed buffer of positions padded with blanks.
// Positions count from 0; a cursor stays on a position (0 to width - 1).
// Each change keeps the buffer's width; the functions that may change it
// say whether they did.
#include <string>

namespace dvbullet {

// Where End puts the cursor: just after the last non-blank, at most on the
// last position; 0 for a blank field.
int FieldEndPosition(const std::string& field);

// Words are runs of letters, digits, underscores and characters from 0x80
// up; blanks and the other signs (the colon, backslash and full stop of a
// path) separate them.
bool IsWordCharacter(char ch);
// Start of the word before `cursor` (separators right before it skipped);
// 0 when there is none.
int PreviousWordStart(const std::string& field, int cursor);
// Start of the next word after the one at `cursor` and the separators
// behind it; the width when no word follows.
int NextWordStart(const std::string& field, int cursor);

// Removes positions [from, to), the rest moving left, blanks filling in.
bool DeleteSpan(std::string& field, int from, int to);
// Blanks every position from `from` to the end.
bool BlankFrom(std::string& field, int from);
// Puts `ch` at `position`, the rest moving right. Refused (false, nothing
// changed) when the last position holds something other than a blank.
bool InsertAt(std::string& field, int position, char ch);

}  // namespace dvbullet
