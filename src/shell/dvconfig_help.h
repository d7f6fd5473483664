#pragma once
// dvconfig's usage and help. They name the fields, count them and give
// their width from the table of fields, so that a field added there is
// named here too.
#include <string>

namespace dvbullet {

std::string DvconfigUsage();
std::string DvconfigHelp();

}  // namespace dvbullet
