#pragma once
// The two things the program says about a configuration file it cannot use.
#include <string>

constexpr char kConfigCannotOpen[] = "Error opening Configuration file.\n";
constexpr char kConfigCannotCreate[] = "Unable to create Configuration File.\n";
constexpr int kExitConfigFile = 99;

// `message` on standard output, held until the terminal has been given
// back, and one plain line on standard error with the file's host path and
// the reason: the host layer's words where it refused the file at `dosPath`,
// else the system's. Gives the exit code, 99.
int ReportConfigFailure(const char* message, const std::string& dosPath, const std::string& hostPath,
                        int error);
