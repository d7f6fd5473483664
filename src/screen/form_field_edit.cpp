/*
 * Works on a string whose size is the field's width. The position functions only read it, and the
 * editing ones change it in place without altering its size. Positions are not checked here, so
 * callers must keep them inside the field.
 */
#include "screen/form_field_edit.h"

namespace dvbullet {

namespace {

int Width(const std::string& field) { return static_cast<int>(field.size()); }

}  // namespace

int FieldEndPosition(const std::string& field) {
    std::size_t last = field.find_last_not_of(' ');
    if (last == std::string::npos) return 0;
    int end = static_cast<int>(last) + 1;
    // A full field of width 8 gives 7, not 8.
    return end < Width(field) ? end : Width(field) - 1;
}

bool IsWordCharacter(char ch) {
    // A plain char may be signed, which would make codes from 0x80 up negative.
    auto code = static_cast<unsigned char>(ch);
    return code >= 0x80 || ch == '_' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ||
           (ch >= 'a' && ch <= 'z');
}

// In "C:\BBS\A" with the cursor on 7, the backslash at 6 is skipped, then BBS, giving 3.
int PreviousWordStart(const std::string& field, int cursor) {
    int i = cursor;
    while (i > 0 && !IsWordCharacter(field[static_cast<std::size_t>(i - 1)])) --i;
    while (i > 0 && IsWordCharacter(field[static_cast<std::size_t>(i - 1)])) --i;
    return i;
}

int NextWordStart(const std::string& field, int cursor) {
    int i = cursor;
    while (i < Width(field) && IsWordCharacter(field[static_cast<std::size_t>(i)])) ++i;
    while (i < Width(field) && !IsWordCharacter(field[static_cast<std::size_t>(i)])) ++i;
    return i;
}

bool DeleteSpan(std::string& field, int from, int to) {
    if (from >= to) return false;
    // Compared at the end because deleting blanks from a blank tail changes nothing.
    std::string before = field;
    field.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    field.append(static_cast<std::size_t>(to - from), ' ');
    return field != before;
}

bool BlankFrom(std::string& field, int from) {
    std::string before = field;
    for (std::size_t i = static_cast<std::size_t>(from); i < field.size(); ++i) field[i] = ' ';
    return field != before;
}

bool InsertAt(std::string& field, int position, char ch) {
    // Ensures that the position dropped below is a blank, never typed text.
    if (field.empty() || field.back() != ' ') return false;
    field.pop_back();
    field.insert(static_cast<std::size_t>(position), 1, ch);
    return true;
}

}  // namespace dvbullet
