/*
 * Turns DOS paths into Windows ones, and joins and compares host paths as text without looking at
 * the disk.
 */
#include "6_host/dos_path.h"

#include <algorithm>

#include "6_host/host_windows.h"

bool ResolveDosPath(const std::string& dosPath, std::string& hostPath, int&) {
    // Only the slashes change, so this cannot fail and leaves the error argument untouched.
    hostPath = dosPath;
    std::replace(hostPath.begin(), hostPath.end(), '/', '\\');
    return true;
}

std::string ResolveDosPath(const std::string& dosPath) {
    std::string hostPath;
    int error = 0;
    ResolveDosPath(dosPath, hostPath, error);
    return hostPath;
}

std::string JoinHostPath(const std::string& directory, const std::string& name) {
    // No separator follows a colon, since "C:\X" would mean the drive's root and "C:X" its current
    // directory.
    if (!directory.empty() && (directory.back() == '\\' || directory.back() == ':')) return directory + name;
    return directory + "\\" + name;
}

bool SameHostPath(const std::string& a, const std::string& b) {
    const std::wstring wideA = WidePath(a), wideB = WidePath(b);
    // TRUE ignores case, so "A.DAT" equals "a.dat".
    return CompareStringOrdinal(wideA.data(), static_cast<int>(wideA.size()), wideB.data(),
                                static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}
