/*
 * Builds the two texts dvconfig prints about itself, as plain strings that the caller sends to
 * standard output or standard error. Field names, their count and their width are taken from
 * kConfigFields and kConfigFieldWidth on each call, then joined into fixed sentences. Only the
 * help is wrapped; the usage keeps its own line breaks.
 */
#include "shell/dvconfig_help.h"

#include <array>
#include <cstddef>

#include "config/bulletin_config.h"
#include "config/config_fields.h"
#include "host/ascii_text.h"

namespace dvbullet {

namespace {

// The fields' names in their order, with `between` between them.
std::string FieldNames(const char* between) {
    std::string names;
    for (const ConfigField& field : kConfigFields)
        names += (names.empty() ? "" : between) + std::string(field.name);
    return names;
}

std::string InCapitals(std::string text) {
    for (char& c : text) c = static_cast<char>(AsciiUpper(c));
    return text;
}

// The number of fields in words, as the help says it.
std::string FieldCount() {
    // Counts 0 to 9 have a word here; a table of ten fields or more falls back to digits, so 10
    // gives "10".
    constexpr std::array<const char*, 10> kWords = {"zero", "one", "two",   "three", "four",
                                                    "five", "six", "seven", "eight", "nine"};
    return kConfigFields.size() < kWords.size() ? kWords[kConfigFields.size()]
                                                : std::to_string(kConfigFields.size());
}

// `paragraph` in lines of at most kHelpWidth characters, broken between
// words, each line ended.
constexpr std::size_t kHelpWidth = 76;
std::string Wrapped(const std::string& paragraph) {
    std::string text, line;
    std::size_t start = 0;
    while (start < paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(start, end - start);
        // The 1 is the joining space: after 70 characters a word of 5 still fits (76), one of 6
        // starts a new line. A word longer than the width stays whole on its own line, with no
        // blank line before it.
        if (!line.empty() && line.size() + 1 + word.size() > kHelpWidth) {
            text += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    // The loop never ends the last line, so that happens here; an empty paragraph gives a lone
    // newline.
    return text + line + "\n";
}

}  // namespace

// The capitals stand in table order, the order in which Write matches values to fields.
std::string DvconfigUsage() {
    return "Usage: dvconfig FILE\n"
           "       dvconfig FILE " +
           InCapitals(FieldNames(" ")) +
           "\n"
           "       dvconfig --help | --version\n";
}

std::string DvconfigHelp() {
    const std::string count = FieldCount();
    // The exit codes and the "five game files" are fixed text, so they must be changed by hand
    // along with dvconfig_main.cpp.
    return Wrapped(
               "Shows or writes the configuration of dvbullet (DVBULLET.CFG) without the configure form. "
               "FILE is the configuration file, or a folder holding it.") +
           "\n" +
           Wrapped("With FILE alone: prints its " + count +
                   " fields as a make run reads them, one name=value line each (" + FieldNames(", ") + ").") +
           "\n" +
           Wrapped("With " + count + " values: writes them as the configure form does (each at most " +
                   std::to_string(kConfigFieldWidth) +
                   " characters, none that a DOS file name refuses), replacing the file whole, then checks "
                   "them as a make run would: the five game files found and readable, the folder of each "
                   "bulletin there and writable. Each problem is one line on standard error.") +
           "\n" +
           Wrapped(
               "Exit codes: 0 all is well; 1 problems found (the file is written all the same); 2 a usage "
               "error or a value that does not fit its field (nothing is written); 3 the configuration "
               "file cannot be read or written.");
}

}  // namespace dvbullet
