#pragma once
// Why the host layer refused a file that it could have used: a link it did
// not follow, a device where a file belongs. The report of that failure
// says it on standard error instead of the host's bare reason.
#include <string>

namespace dvbullet {

// Notes `why` for the failure `error` of the DOS path `dosPath`; a note
// already made for that failure stays, being the nearer reason.
void NoteRefusal(const std::string& dosPath, int error, const std::string& why);
// Forgets what was noted: a new attempt at a file starts here.
void ClearRefusal();
// What was noted for that failure, empty when nothing was.
std::string RefusalFor(const std::string& dosPath, int error);

}  // namespace dvbullet
