/*
 * Translates between code page 437, Unicode and plain ASCII through fixed tables. The single-byte
 * lookups give control codes their screen glyphs, whereas the whole-text conversions carry codes
 * below 0x80 over unchanged. Text taken to UTF-8 and back therefore returns the same bytes.
 * Utf8TextToCp437 and IsUtf8 step through their input with the same decoder, NextUtf8, and stop at
 * the first sequence it refuses.
 */
#include "host/cp437.h"

#include <array>

namespace dvbullet {

namespace {

// Glyphs of 0x00-0x1F and 0x7F-0xFF; 0x20-0x7E are ASCII.
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
};

// Indexed by byte less 0x80. UnicodeToCp437 turns a position back into a byte, so the order serves
// both directions.
constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// ASCII look-alikes of 0x80-0xFF.
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--22!<>"   // A0
    "###|++++++|+++++"   // B0
    "++++-++++++++=++"   // C0
    "+++++++++++#####"   // D0
    "aBGpSsutFTOd8fen"   // E0
    "=+><()/=o.. n2# ";  // F0

// One character for each code from 0x00 to 0x1F; one left out would shift all that follow it.
constexpr char kLowAscii[] = " @@****o*o*MF!!*><|!PS_|^v><L-^v";

}  // namespace

char32_t Cp437ToUnicode(unsigned char byte) {
    if (byte < 0x20) return kLow[byte];
    if (byte < 0x7F) return byte;
    if (byte == 0x7F) return 0x2302;
    return kHigh[byte - 0x80];
}

// Searches the upper half only, so ASCII and the glyphs of the control codes give -1. Callers must
// deal with code points below 0x80 first.
int UnicodeToCp437(char32_t codePoint) {
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == codePoint) return static_cast<int>(0x80 + i);
    return -1;
}

char Cp437AsciiLookAlike(unsigned char byte) {
    if (byte < 0x20) return kLowAscii[byte];
    if (byte < 0x7F) return static_cast<char>(byte);
    if (byte == 0x7F) return '^';
    return kHighAscii[byte - 0x80];
}

namespace {

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: the top bits, 3, go into the lead byte and the low six, 0x29, into
        // the second.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {  // every character of the code page lies in the first plane
        // U+2588 becomes E2 96 88, split into 4, 6 and 6 bits.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of UTF-8 `text` at `at`, moving `at` on; false for a
// byte sequence that is no character (overlong forms and surrogates too).
bool NextUtf8(const std::string& text, std::size_t& at, char32_t& c) {
    // The lead byte is read at once, so `at` must lie inside the text.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int length = lead < 0x80                   ? 1
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                       : lead >= 0xE0                ? 3
                       : lead >= 0xC2                ? 2
                                                     : 0;
    // Length 0 comes from a lead byte of 0x80 to 0xC1. The size test refuses a character cut off
    // by the end of the text before its missing bytes are read.
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) return false;
    // The mask removes the length marker: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) return false;
        // For C3 A9, 3 shifted up by six and joined with 0x29 gives 0xE9.
        c = (c << 6) | (next & 0x3F);
    }
    // Smallest code point that needs each length, indexed by length. E0 80 80 decodes to 0, below
    // 0x800, and is refused as overlong.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return false;
    // Moved only on success; after a failure `at` still marks the sequence refused.
    at += static_cast<std::size_t>(length);
    return true;
}

}  // namespace

std::string Cp437TextToUtf8(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        // Codes below 0x80 skip the glyph table, so a line feed stays a line feed and does not
        // become U+25D9.
        AppendUtf8(byte < 0x80 ? char32_t{byte} : Cp437ToUnicode(byte), out);
    }
    return out;
}

bool Utf8TextToCp437(const std::string& text, std::string& cp437) {
    // Built apart, so that `cp437` keeps its old content when the conversion fails.
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        if (!NextUtf8(text, at, c)) return false;
        const int byte = c < 0x80 ? static_cast<int>(c) : UnicodeToCp437(c);
        // Valid UTF-8 can still fail here: the euro sign, U+20AC, has no place in the table.
        if (byte < 0) return false;
        out += static_cast<char>(byte);
    }
    cp437 = std::move(out);
    return true;
}

// Empty and plain ASCII texts count as UTF-8. True does not promise that Utf8TextToCp437 succeeds,
// since the characters may lie outside the code page.
bool IsUtf8(const std::string& text) {
    char32_t c = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (!NextUtf8(text, at, c)) return false;
    }
    return true;
}

}  // namespace dvbullet
