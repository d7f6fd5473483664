#include "host/refusal_note.h"

namespace dvbullet {

namespace {

struct Note {
    std::string dosPath;
    int error = 0;
    std::string why;
};
Note last;  // a run reports one failure, the last one met

}  // namespace

void NoteRefusal(const std::string& dosPath, int error, const std::string& why) {
    if (why.empty() || (last.error == error && last.dosPath == dosPath)) return;
    last = {dosPath, error, why};
}

void ClearRefusal() { last = Note{}; }

std::string RefusalFor(const std::string& dosPath, int error) {
    return last.error == error && last.dosPath == dosPath ? last.why : std::string();
}

}  // namespace dvbullet
