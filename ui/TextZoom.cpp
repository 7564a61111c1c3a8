/*
 * Picks the next text zoom from a fixed ascending list, and turns keys or wheel movement with
 * Control held into a zoom step. The two input functions fill in the step only when they return
 * true; NextZoom turns a step into a percentage.
 */
#include "ui/TextZoom.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "InterfaceDefs.h"
#include "Message.h"
#include "settings/Settings.h"

namespace {

// As browsers step, from the settings file's least to its most.
constexpr int32 kSteps[] = {50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
static_assert(kSteps[0] == Settings::kMinimumTextZoom);
static_assert(std::end(kSteps)[-1] == Settings::kMaximumTextZoom);

} // namespace

int32 NextZoom(int32 percent, ZoomStep step) {
    switch (step) {
    case ZoomStep::In: {
        // The first step above percent: 100 and 105 both give 110, and 300 stays at 300.
        const int32* next = std::upper_bound(std::begin(kSteps), std::end(kSteps), percent);
        return next != std::end(kSteps) ? *next : std::end(kSteps)[-1];
    }
    case ZoomStep::Out: {
        // The last step below percent: 110 and 105 both give 100, and 50 stays at 50.
        const int32* next = std::lower_bound(std::begin(kSteps), std::end(kSteps), percent);
        return next != std::begin(kSteps) ? next[-1] : kSteps[0];
    }
    case ZoomStep::Reset:
        break;
    }
    return Settings::kDefaultTextZoom;
}

bool ZoomStepOfKey(const char* bytes, uint32 modifiers, ZoomStep* step) {
    if ((modifiers & B_CONTROL_KEY) == 0 || bytes == nullptr || strlen(bytes) != 1)
        return false;
    switch (bytes[0]) {
    case '+':
    case '=':
        *step = ZoomStep::In;
        return true;
    case '-':
        *step = ZoomStep::Out;
        return true;
    case '0':
        *step = ZoomStep::Reset;
        return true;
    default:
        return false;
    }
}

// A negative delta, the wheel turned up, zooms in; zero counts as no movement.
bool ZoomStepOfWheel(const BMessage& message, ZoomStep* step) {
    float delta = 0;
    if ((static_cast<uint32>(message.GetInt32("modifiers", 0)) & B_CONTROL_KEY) == 0 ||
        message.FindFloat("be:wheel_delta_y", &delta) != B_OK || delta == 0)
        return false;
    *step = delta < 0 ? ZoomStep::In : ZoomStep::Out;
    return true;
}
