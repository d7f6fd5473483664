#include "screen/console_keys.h"

#include <windows.h>

#include <optional>
#include <string>

#include "screen/key_decoder.h"
#include "screen/keyboard.h"

namespace dvbullet {

namespace {

bool Held(const ConsoleKeyEvent& event, unsigned long flags) { return (event.controlState & flags) != 0; }

bool IsModifierAlone(unsigned virtualKey) {
    switch (virtualKey) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL:
        case VK_LWIN:
        case VK_RWIN:
        case VK_APPS: return true;
        default: return false;
    }
}

// The keys with a name here, by their virtual key code, as a terminal's
// sequences for them decode: only plain or with Ctrl where the form takes
// that.
std::optional<int> NamedKey(const ConsoleKeyEvent& event) {
    const bool ctrl = Held(event, LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
    const bool shift = Held(event, SHIFT_PRESSED);
    const bool plain = !ctrl && !shift;
    switch (event.virtualKey) {
        case VK_RETURN: return ctrl ? KeyCtrlEnter : KeyEnter;
        case VK_TAB: return shift ? KeyShiftTab : KeyTab;
        case VK_BACK: return ctrl ? KeyCtrlBackspace : KeyBackspace;
        case VK_ESCAPE: return KeyEsc;
        case VK_UP: return plain ? KeyUp : KeyOther;
        case VK_DOWN: return plain ? KeyDown : KeyOther;
        case VK_LEFT: return plain ? KeyLeft : ctrl && !shift ? KeyCtrlLeft : KeyOther;
        case VK_RIGHT: return plain ? KeyRight : ctrl && !shift ? KeyCtrlRight : KeyOther;
        case VK_HOME: return plain ? KeyHome : ctrl && !shift ? KeyCtrlHome : KeyOther;
        case VK_END: return plain ? KeyEnd : ctrl && !shift ? KeyCtrlEnd : KeyOther;
        case VK_INSERT: return plain ? KeyIns : KeyOther;
        case VK_DELETE: return plain ? KeyDel : KeyOther;
        default: return std::nullopt;
    }
}

std::string Utf8Of(char32_t code) {
    std::string bytes;
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | (code >> 6));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes += static_cast<char>(0xE0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
    return bytes;
}

// The key of a character: as a terminal sending it would give it (Ctrl+H
// as Ctrl+Backspace, Ctrl+J as Ctrl+Enter, a letter code page 437 lacks as
// KeyOther). A form takes no Alt keys; AltGr (Ctrl and Alt) types a
// character.
int CharacterKey(const ConsoleKeyEvent& event) {
    const bool ctrl = Held(event, LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
    if (Held(event, LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED) && !ctrl) return KeyOther;
    const char32_t code = event.character;
    if (code == 0 || code == 0x7F || (code >= 0xD800 && code <= 0xDFFF)) return KeyOther;
    std::string bytes = Utf8Of(code);
    const std::vector<int> keys = DecodeKeys(bytes, true);
    return keys.size() == 1 ? keys.front() : KeyOther;
}

}  // namespace

std::vector<int> KeysOfConsoleEvent(const ConsoleKeyEvent& event) {
    if (!event.down || IsModifierAlone(event.virtualKey)) return {};
    const int key = NamedKey(event).value_or(CharacterKey(event));
    return std::vector<int>(static_cast<std::size_t>(event.repeat > 0 ? event.repeat : 1), key);
}

}  // namespace dvbullet
