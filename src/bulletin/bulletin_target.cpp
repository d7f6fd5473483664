#include "bulletin/bulletin_target.h"

namespace dvbullet {

bool IsReadOnlyTarget(const BulletinTarget& target) {
    return target.exists && target.regular && (target.mode & 0222) == 0;
}

}  // namespace dvbullet
