#pragma once
// Little-endian fields and length-prefixed texts inside record buffers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "gamedata/real48.h"

namespace dvbullet {

template <std::size_t N>
std::int16_t ReadInt16LE(const std::array<std::uint8_t, N>& bytes, std::size_t offset) {
    static_assert(N >= 2);
    const auto raw = static_cast<std::uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
    return static_cast<std::int16_t>(raw);
}

template <std::size_t N>
void WriteInt16LE(std::array<std::uint8_t, N>& bytes, std::size_t offset, std::int16_t value) {
    const auto raw = static_cast<std::uint16_t>(value);
    bytes.at(offset) = static_cast<std::uint8_t>(raw & 0xFF);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(raw >> 8);
}

template <std::size_t N>
Real48 ReadReal48(const std::array<std::uint8_t, N>& bytes, std::size_t offset) {
    Real48 value{};
    for (std::size_t i = 0; i < value.size(); ++i) value[i] = bytes.at(offset + i);
    return value;
}

template <std::size_t N>
void WriteReal48(std::array<std::uint8_t, N>& bytes, std::size_t offset, const Real48& value) {
    for (std::size_t i = 0; i < value.size(); ++i) bytes.at(offset + i) = value[i];
}

// A length byte (unsigned) and the characters behind it; the text is the
// first min(length, maxLength) of them. The field takes maxLength + 1 bytes.
// Put into `text`, whose room a loop over records uses again.
template <std::size_t N>
void ReadLengthPrefixedInto(const std::array<std::uint8_t, N>& bytes, std::size_t offset,
                            std::size_t maxLength, std::string& text) {
    const std::size_t length = bytes.at(offset) < maxLength ? bytes.at(offset) : maxLength;
    const std::size_t first = offset + 1;
    if (first + length > N) return text.clear();  // a field that does not fit its record: never in a layout
    // As characters, so that the bytes are copied as one block.
    text.assign(reinterpret_cast<const char*>(bytes.data()) + first, length);
}

template <std::size_t N>
std::string ReadLengthPrefixed(const std::array<std::uint8_t, N>& bytes, std::size_t offset,
                               std::size_t maxLength) {
    std::string text;
    ReadLengthPrefixedInto(bytes, offset, maxLength, text);
    return text;
}

// Writes a text longer than maxLength cut to maxLength.
template <std::size_t N>
void WriteLengthPrefixed(std::array<std::uint8_t, N>& bytes, std::size_t offset, const std::string& text,
                         std::size_t maxLength) {
    const std::size_t length = text.size() < maxLength ? text.size() : maxLength;
    bytes.at(offset) = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < length; ++i) bytes.at(offset + 1 + i) = static_cast<std::uint8_t>(text[i]);
}

}  // namespace dvbullet
