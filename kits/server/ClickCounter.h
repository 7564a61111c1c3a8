// ClickCounter: counts the presses of a multiple click, as the display counts them: a press
// of the same buttons within 500 ms of the previous one and near the same spot adds one.
#pragma once

#include "Point.h"
#include "SupportDefs.h"

namespace BPrivate {

class ClickCounter {
public:
    static constexpr bigtime_t kInterval = 500000;
    static constexpr float kRadius = 4;

    // The click count of a press at the screen point at time when (1 for a single click).
    int32 Press(BPoint where, uint32 buttons, bigtime_t when);

private:
    BPoint fWhere;
    uint32 fButtons = 0;
    bigtime_t fWhen = 0;
    int32 fCount = 0;
};

} // namespace BPrivate
