#pragma once
// Files made under a fresh name that no other file is likely to have: the
// files a run keeps beside the file it will replace while it works.
#include <functional>
#include <string>
#include <string_view>

#include "host/host_result.h"

namespace dvbullet {

// Six letters and digits, picked afresh on every call: the end of such a
// name.
std::string RandomNameEnd();
// True when `text` could have come from RandomNameEnd.
bool IsRandomNameEnd(std::string_view text);

// Makes a file in `folder` under the first free name of those `nextName`
// gives, `make` creating it (a failure of EEXIST moves on to the next
// name), and gives its name. Each name is remembered for removal
// before it is made, so no end of the program leaves it behind. The error
// when none could be made.
struct HostFolder;
HostResult<std::string> MakeFreshFile(const HostFolder& folder, const std::function<std::string()>& nextName,
                                      const std::function<HostStatus(const std::string&)>& make);

}  // namespace dvbullet
