#pragma once
// Turns the bytes a terminal sends into key codes (keyboard.h).
#include <string>
#include <vector>

namespace dvbullet {

// Decodes as many whole keys as `bytes` holds and removes their bytes; an
// incomplete sequence at the end stays for the next call unless `final` is
// set (then a lone ESC is the Esc key). UTF-8 characters that code page 437
// has become their byte, others and keys without a name here KeyOther;
// what is no key (broken UTF-8, the terminal's reports) is dropped.
std::vector<int> DecodeKeys(std::string& bytes, bool final);

// The byte the terminal's Backspace sends, 0x7F (the default) or 0x08; the
// other of the two is taken as Ctrl+Backspace.
void SetBackspaceByte(unsigned char byte);

}  // namespace dvbullet
