/*
 * Draws a scroll bar and turns presses, drags and wheel movement into a value between fMin and
 * fMax. Input ends in SetValue, which clamps the value, redraws the bar and scrolls the target
 * through ValueChanged. Drawing and hit testing share one geometry, measured along the bar's
 * orientation: a square arrow at either end, the track between them and the thumb on the track. A
 * held arrow is driven by a delayed message that the bar sends itself, renewed on each tick until
 * the button is up.
 */
#include "ScrollBar.h"

#include <algorithm>

#include "AppDefs.h"
#include "ControlLook.h"
#include "Message.h"
#include "Window.h"

namespace {

const rgb_color kTrackColor = {200, 200, 200, 255};
const rgb_color kFaceColor = {222, 219, 222, 255};
const rgb_color kArrowColor = {40, 40, 40, 255};
const float kMinThumbLength = 12;
// Wheel notches move this many small steps.
const float kWheelSteps = 3;
// A held arrow steps again after the first pause, then after each further one.
const bigtime_t kRepeatDelay = 300000;
const bigtime_t kRepeatInterval = 50000;
// To the bar itself while an arrow is held: int32 "press", the press it repeats.
const uint32 kRepeatArrow = '_SBR';

uint32 FollowMode(orientation direction) {
    return direction == B_VERTICAL ? (B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM)
                                   : (B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
}

} // namespace

BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
                       orientation direction)
    : BView(frame, name, FollowMode(direction), B_WILL_DRAW | B_FRAME_EVENTS), fTarget(target),
      fOrientation(direction), fMin(min), fMax(std::max(min, max)), fValue(min) {}

BScrollBar::~BScrollBar() = default;

// fValue is stored before ValueChanged runs, so a nested call with the same value returns at the
// comparison instead of looping.
void BScrollBar::SetValue(float value) {
    value = std::clamp(value, fMin, fMax);
    if (value == fValue)
        return;
    fValue = value;
    Invalidate();
    ValueChanged(value);
}

void BScrollBar::ValueChanged(float newValue) {
    if (!fTarget)
        return;
    // Starts from the target's present position so that the other axis keeps its offset.
    BPoint scroll = fTarget->Bounds().LeftTop();
    if (fOrientation == B_VERTICAL)
        scroll.y = newValue;
    else
        scroll.x = newValue;
    fTarget->ScrollTo(scroll);
}

void BScrollBar::SetRange(float min, float max) {
    fMin = min;
    fMax = std::max(min, max);
    Invalidate();
    // Clamps the old value to the new range: 80 in a range cut to 0 to 50 becomes 50 and scrolls
    // the target. A value that still fits returns early there, hence the separate Invalidate
    // above.
    SetValue(fValue);
}

void BScrollBar::GetRange(float* min, float* max) const {
    if (min)
        *min = fMin;
    if (max)
        *max = fMax;
}

void BScrollBar::SetProportion(float proportion) {
    fProportion = std::clamp(proportion, 0.0f, 1.0f);
    Invalidate();
}

void BScrollBar::SetSteps(float small, float big) {
    fSmallStep = small;
    fBigStep = big;
}

void BScrollBar::GetSteps(float* small, float* big) const {
    if (small)
        *small = fSmallStep;
    if (big)
        *big = fBigStep;
}

float BScrollBar::Along(BPoint point) const {
    return fOrientation == B_VERTICAL ? point.y : point.x;
}

float BScrollBar::Thickness() const {
    BRect bounds = Bounds();
    // BRect includes its right and bottom edges, so 0 to 14 is 15 pixels.
    return (fOrientation == B_VERTICAL ? bounds.Width() : bounds.Height()) + 1;
}

float BScrollBar::TrackStart() const {
    return Along(Bounds().LeftTop()) + Thickness();
}

float BScrollBar::TrackLength() const {
    BRect bounds = Bounds();
    float length = (fOrientation == B_VERTICAL ? bounds.Height() : bounds.Width()) + 1;
    return std::max(length - 2 * Thickness(), 0.0f);
}

float BScrollBar::ThumbLength() const {
    float proportion = fMax > fMin ? fProportion : 1;
    float length = TrackLength() * (proportion > 0 ? proportion : 0.1f);
    return std::min(std::max(length, kMinThumbLength), TrackLength());
}

float BScrollBar::ThumbStart() const {
    if (fMax <= fMin)
        return TrackStart();
    // The value is spread over the room the thumb leaves free. With the track at 15, 170 long, and
    // a thumb of 17, value 50 of 0 to 100 gives 15 + 0.5 * 153 = 91.5.
    return TrackStart() + (fValue - fMin) / (fMax - fMin) * (TrackLength() - ThumbLength());
}

BRect BScrollBar::Span(float start, float length) const {
    BRect bounds = Bounds();
    if (fOrientation == B_VERTICAL)
        return BRect(bounds.left, start, bounds.right, start + length - 1);
    return BRect(start, bounds.top, start + length - 1, bounds.bottom);
}

void BScrollBar::Draw(BRect) {
    using BPrivate::Direction;
    const bool vertical = fOrientation == B_VERTICAL;
    SetHighColor(kTrackColor);
    FillRect(Span(TrackStart(), TrackLength()));
    BRect first = Span(Along(Bounds().LeftTop()), Thickness());
    BRect second = Span(TrackStart() + TrackLength(), Thickness());
    BPrivate::DrawBevel(this, first, kFaceColor, false);
    BPrivate::DrawBevel(this, second, kFaceColor, false);
    BPrivate::DrawArrow(this, first.InsetByCopy(3, 3), vertical ? Direction::kUp : Direction::kLeft,
                        kArrowColor);
    BPrivate::DrawArrow(this, second.InsetByCopy(3, 3),
                        vertical ? Direction::kDown : Direction::kRight, kArrowColor);
    if (fMax > fMin)
        BPrivate::DrawBevel(this, Span(ThumbStart(), ThumbLength()), kFaceColor, false);
}

// A press on the track beside the thumb moves one big step and does not repeat. A press on the
// thumb stores an offset of 0 or more, which is what marks a drag for MouseMoved.
void BScrollBar::MouseDown(BPoint where) {
    const float position = Along(where);
    const float thumbStart = ThumbStart();
    if (position < TrackStart())
        StartRepeat(Span(Along(Bounds().LeftTop()), Thickness()), -fSmallStep);
    else if (position >= TrackStart() + TrackLength())
        StartRepeat(Span(TrackStart() + TrackLength(), Thickness()), fSmallStep);
    else if (position < thumbStart)
        SetValue(fValue - fBigStep);
    else if (position >= thumbStart + ThumbLength())
        SetValue(fValue + fBigStep);
    else
        fDragOffset = position - thumbStart;
}

void BScrollBar::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) {
    BView::MouseMoved(where, transit, dragMessage);
    if (fDragOffset < 0)
        return;
    float room = TrackLength() - ThumbLength();
    // The thumb fills the track, as with an empty range; this also avoids dividing by zero below.
    if (room <= 0)
        return;
    float thumbStart = Along(where) - fDragOffset;
    // The inverse of ThumbStart; SetValue clamps a pointer dragged past either end.
    SetValue(fMin + (thumbStart - TrackStart()) / room * (fMax - fMin));
}

void BScrollBar::MouseUp(BPoint where) {
    BView::MouseUp(where);
    fDragOffset = -1;
    fRepeatStep = 0;
}

void BScrollBar::StartRepeat(BRect arrow, float step) {
    SetValue(fValue + step);
    fRepeatArrow = arrow;
    fRepeatStep = step;
    BMessage tick(kRepeatArrow);
    // The number tells this press's ticks from one still pending from an earlier press, which
    // would otherwise start a second chain and double the speed.
    tick.AddInt32("press", ++fPress);
    Window()->PostAfter(kRepeatDelay, tick, this);
}

// Steps while the arrow is held and the pointer is on it, and asks for the next tick until
// the button is up: a release the bar did not see (outside every window) ends it too.
void BScrollBar::Repeat(const BMessage* message) {
    if (fRepeatStep == 0 || message->GetInt32("press", 0) != fPress)
        return;
    BPoint where;
    uint32 buttons = 0;
    GetMouse(&where, &buttons, false);
    if (buttons == 0) {
        fRepeatStep = 0;
        return;
    }
    // Off the arrow the stepping pauses but the ticks go on, so it resumes when the pointer
    // returns.
    if (fRepeatArrow.Contains(where))
        SetValue(fValue + fRepeatStep);
    Window()->PostAfter(kRepeatInterval, *message, this);
}

void BScrollBar::MessageReceived(BMessage* message) {
    if (message->what == kRepeatArrow) {
        Repeat(message);
        return;
    }
    if (message->what == B_MOUSE_WHEEL_CHANGED) {
        float delta = 0;
        message->FindFloat(fOrientation == B_VERTICAL ? "be:wheel_delta_y" : "be:wheel_delta_x",
                           &delta);
        // A message without this axis's delta leaves it 0, and the value stays put.
        SetValue(fValue + delta * kWheelSteps * fSmallStep);
        return;
    }
    BView::MessageReceived(message);
}
