#pragma once
// Turns the bytes a terminal sends into key codes (keyboard.h).
#include <string>
#include <vector>

// Decodes as many whole keys as `bytes` holds and removes their bytes; an
// incomplete sequence at the end stays for the next call unless `final` is
// set (then a lone ESC is the Esc key). UTF-8 characters that code page 437
// has become their byte; others are dropped.
std::vector<int> DecodeKeys(std::string& bytes, bool final);
