#pragma once
// Texts of the general sections, built with printf conversions.
#include <array>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

// The formatted text, however long it turns out.
std::string FormatSectionText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Room for the texts of a bulletin's lines, which are formatted once into it.
using FormatRoom = std::array<char, 256>;
// The formatted text, in `room` when it fits there (formatted once), else
// in `overflow`; valid while both are.
std::string_view FormatTextInto(FormatRoom& room, std::string& overflow, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

// The top edge of a coloured box: "╔═══╡ <title> ╞", `runLength` double
// lines, "╗" and the line end.
std::string BoxTop(const std::string& title, int runLength);

// An amount in whole credits ("%.0f", or "%18.0f" with a field width of 18;
// 0 means no field width), grouped in thousands and padded to `padWidth`.
std::string FormatAmount(double amount, int fieldWidth, std::int16_t padWidth);
// The same for a count ("%ld", "%15ld").
std::string FormatCount(std::int32_t count, int fieldWidth, std::int16_t padWidth);
