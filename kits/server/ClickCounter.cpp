/*
 * Compares each press with the one just before it, not with the first, so a series of clicks may
 * drift.
 */
#include "ClickCounter.h"

#include <cmath>

namespace BPrivate {

int32 ClickCounter::Press(BPoint where, uint32 buttons, bigtime_t when) {
    bool sameSpot =
        std::fabs(where.x - fWhere.x) <= kRadius && std::fabs(where.y - fWhere.y) <= kRadius;
    // A gap of exactly 500000 still counts.
    if (fCount > 0 && buttons == fButtons && sameSpot && when - fWhen <= kInterval)
        fCount++;
    else
        fCount = 1;
    fWhere = where;
    fButtons = buttons;
    fWhen = when;
    return fCount;
}

} // namespace BPrivate
