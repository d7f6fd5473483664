#pragma once
#include <string>

#include "screen/window.h"

namespace dvbullet {

// The report window's size with its border.
constexpr WindowSize kFileErrorReportWindow{9, 61};

// Explains in a window why `path` could not be opened or created, from the
// error number the failed call left; waits for a key or a time-out, closes
// the window and returns. Also logs one plain line to standard error, with
// the host's own words for the error or, when given, `detail` (the host
// layer's reason for a refusal). When the window cannot open, only the line
// is written.
void ReportFileError(const std::string& path, int error, const std::string& detail = "");

// The host's words for `error` in a line about a file, but for a file that
// another program holds open, which not every host's C library names: that
// one in the words of the report's line.
std::string FileErrorWords(int error);

}  // namespace dvbullet
