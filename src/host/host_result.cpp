#include "host/host_result.h"

namespace dvbullet {

// Out of line: a copy that carries a reason is rare, and every caller would
// otherwise hold the code for it.
std::unique_ptr<std::string> HostStatus::CopyOf(const std::string& reason) {
    return std::make_unique<std::string>(reason);
}

const std::string& HostStatus::NoReason() {
    static const std::string kNone;
    return kNone;
}

}  // namespace dvbullet
