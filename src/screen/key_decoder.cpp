#include "screen/key_decoder.h"

#include <cstddef>
#include <optional>

#include "host/cp437.h"
#include "screen/keyboard.h"

namespace dvbullet {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr int kModifierNone = 1, kModifierShift = 2, kModifierCtrl = 5;  // xterm: 1 + bits
constexpr int kPasteStart = 200, kPasteEnd = 201;                        // ESC [ 200 ~, ESC [ 201 ~

unsigned char backspaceByte = 0x7F;

// What one step of decoding found: a key (or a dropped sequence when `key`
// is empty), the bytes it used, or that more bytes are needed.
struct Step {
    bool incomplete = false;
    std::size_t used = 0;
    std::optional<int> key;
};

Step Key(std::size_t used, int key) { return Step{false, used, key}; }
Step Dropped(std::size_t used) { return Step{false, used, std::nullopt}; }
Step NeedMore() { return Step{true, 0, std::nullopt}; }

// The numbers of a CSI parameter text such as "1;5" (missing numbers are 0).
struct Params {
    int count = 0;
    int value[4] = {0, 0, 0, 0};
    bool tooMany = false;
    int at(int i) const { return i < count ? value[i] : 0; }
};

Params ParseParams(const std::string& text) {
    Params p;
    p.count = text.empty() ? 0 : 1;
    for (char c : text) {
        if (c == ';') {
            if (p.count == 4) p.tooMany = true;
            else ++p.count;
        } else if (c >= '0' && c <= '9' && p.count <= 4 && !p.tooMany) {
            int& v = p.value[p.count - 1];
            if (v < 100000) v = v * 10 + (c - '0');
        } else {
            p.tooMany = true;  // private markers and other forms we do not take
        }
    }
    return p;
}

// A key that modifyOtherKeys or the CSI-u form reports by its character code.
std::optional<int> KeyFromCode(int code, int modifier) {
    if (modifier == kModifierCtrl) {
        if (code == 13) return KeyCtrlEnter;
        if (code == 127 || code == 8) return KeyCtrlBackspace;
        if (code >= 'a' && code <= 'z') return code - 'a' + 1;
        if (code >= 'A' && code <= 'Z') return code - 'A' + 1;
        return std::nullopt;
    }
    if (modifier == kModifierShift && code == 9) return KeyShiftTab;
    if (modifier != kModifierNone && modifier != kModifierShift) return std::nullopt;
    if (code == 13) return KeyEnter;
    if (code == 9) return KeyTab;
    if (code == 27) return KeyEsc;
    if (code == 127) return KeyBackspace;
    if (code >= 0x20 && code < 0x7F) return code;
    int byte = UnicodeToCp437(static_cast<char32_t>(code));
    if (byte >= 0) return byte;
    return std::nullopt;
}

// Arrows, Home and End, plain (no modifier) or with Ctrl.
std::optional<int> CursorKey(char final, int modifier) {
    bool ctrl = modifier == kModifierCtrl;
    if (modifier > kModifierNone && !ctrl) return std::nullopt;
    switch (final) {
        case 'A': return ctrl ? std::nullopt : std::optional<int>(KeyUp);
        case 'B': return ctrl ? std::nullopt : std::optional<int>(KeyDown);
        case 'C': return ctrl ? KeyCtrlRight : KeyRight;
        case 'D': return ctrl ? KeyCtrlLeft : KeyLeft;
        case 'H': return ctrl ? KeyCtrlHome : KeyHome;
        case 'F': return ctrl ? KeyCtrlEnd : KeyEnd;
        default: return std::nullopt;
    }
}

// ESC [ number ; modifier ~ : the editing keypad.
std::optional<int> TildeKey(const Params& p) {
    if (p.at(0) == 27 && p.count == 3) return KeyFromCode(p.at(2), p.at(1));
    int modifier = p.count >= 2 ? p.at(1) : kModifierNone;
    switch (p.at(0)) {
        case 1:
        case 7: return CursorKey('H', modifier);
        case 4:
        case 8: return CursorKey('F', modifier);
        case 2: return modifier == kModifierNone ? std::optional<int>(KeyIns) : std::nullopt;
        case 3: return modifier == kModifierNone ? std::optional<int>(KeyDel) : std::nullopt;
        default: return std::nullopt;
    }
}

std::optional<int> NamedCsiKey(const Params& p, char final) {
    int modifier = p.count >= 2 ? p.at(1) : kModifierNone;
    switch (final) {
        case 'Z': return KeyShiftTab;
        case '~': return TildeKey(p);
        case 'u': return KeyFromCode(p.at(0), modifier);
        default:
            if (p.count >= 1 && p.at(0) > 1) return std::nullopt;
            return CursorKey(final, modifier);
    }
}

// A key, named or not; nothing for the terminal's own reports (they carry
// private markers) and the brackets around pasted text.
std::optional<int> CsiKey(const std::string& params, char final) {
    Params p = ParseParams(params);
    if (p.tooMany) return std::nullopt;
    if (final == '~' && (p.at(0) == kPasteStart || p.at(0) == kPasteEnd)) return std::nullopt;
    return NamedCsiKey(p, final).value_or(KeyOther);
}

// ESC [ parameters intermediates final.
Step DecodeCsi(const std::string& bytes, std::size_t start) {
    std::size_t i = start + 2;
    std::string params;
    bool intermediates = false;
    for (; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x30 && b <= 0x3F && !intermediates) {
            params += static_cast<char>(b);
        } else if (b >= 0x20 && b <= 0x2F) {
            intermediates = true;
        } else if (b >= 0x40 && b <= 0x7E) {
            std::size_t used = i + 1 - start;
            if (intermediates) return Dropped(used);
            std::optional<int> key = CsiKey(params, static_cast<char>(b));
            return key ? Key(used, *key) : Dropped(used);
        } else {
            return Dropped(i - start);  // broken off: the odd byte is read on its own
        }
    }
    return NeedMore();
}

// ESC O final: the cursor keys in application mode.
Step DecodeSs3(const std::string& bytes, std::size_t start) {
    if (start + 2 >= bytes.size()) return NeedMore();
    char final = bytes[start + 2];
    if (final < 0x40 || final > 0x7E) return Dropped(2);  // broken off: the odd byte is read on its own
    return Key(3, CursorKey(final, kModifierNone).value_or(KeyOther));
}

Step DecodeEscape(const std::string& bytes, std::size_t start, bool final) {
    Step step = NeedMore();
    if (start + 1 < bytes.size()) {
        char next = bytes[start + 1];
        if (next == '[') step = DecodeCsi(bytes, start);
        else if (next == 'O') step = DecodeSs3(bytes, start);
        // Alt with a character arrives as ESC and the character at once; a PC
        // form takes no Alt keys, so it must not read as Esc.
        else if (next >= 0x20 && next < 0x7F) return Key(2, KeyOther);
        else return Key(1, KeyEsc);  // Esc, then whatever follows on its own
    }
    if (step.incomplete && final) return Key(1, KeyEsc);
    return step;
}

// One UTF-8 character, as its code page 437 byte when there is one.
Step DecodeUtf8(const std::string& bytes, std::size_t start, bool final) {
    unsigned char lead = static_cast<unsigned char>(bytes[start]);
    std::size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead >= 0xF8) return Dropped(1);
    char32_t code = lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
        if (start + k >= bytes.size()) return final ? Dropped(k) : NeedMore();
        unsigned char b = static_cast<unsigned char>(bytes[start + k]);
        if ((b & 0xC0) != 0x80) return Dropped(k);
        code = (code << 6) | (b & 0x3F);
    }
    int byte = UnicodeToCp437(code);
    return Key(length, byte >= 0 ? byte : KeyOther);
}

Step DecodeOne(const std::string& bytes, std::size_t start, bool final) {
    unsigned char b = static_cast<unsigned char>(bytes[start]);
    if (b == backspaceByte) return Key(1, KeyBackspace);
    switch (b) {
        case kEsc: return DecodeEscape(bytes, start, final);
        case '\r': return Key(1, KeyEnter);
        case '\t': return Key(1, KeyTab);
        case '\n': return Key(1, KeyCtrlEnter);
        case 0x7F:
        case 0x08: return Key(1, KeyCtrlBackspace);  // the one Backspace does not send
        default: break;
    }
    if (b >= 1 && b <= 26) return Key(1, b);
    if (b >= 0x20 && b < 0x7F) return Key(1, b);
    if (b >= 0x80) return DecodeUtf8(bytes, start, final);
    return Key(1, KeyOther);  // Ctrl+Space and the control bytes past Ctrl+Z
}

}  // namespace

void SetBackspaceByte(unsigned char byte) { backspaceByte = byte; }

std::vector<int> DecodeKeys(std::string& bytes, bool final) {
    std::vector<int> keys;
    std::size_t i = 0;
    while (i < bytes.size()) {
        Step step = DecodeOne(bytes, i, final);
        if (step.incomplete) break;
        if (step.key) keys.push_back(*step.key);
        i += step.used;
    }
    bytes.erase(0, i);
    return keys;
}

}  // namespace dvbullet
