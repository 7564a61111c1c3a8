// BScrollBar: a vertical or horizontal bar with two arrow buttons and a thumb that scrolls its
// target view. The value is the target's scroll position, from the range's minimum to its
// maximum; the proportion (0 to 1) is the visible part of the whole and sets the thumb's size.
// An arrow held down keeps stepping, after a pause, while the pointer stays on it.
#pragma once

#include "View.h"

#define B_V_SCROLL_BAR_WIDTH 14.0f
#define B_H_SCROLL_BAR_HEIGHT 14.0f

class BScrollBar : public BView {
public:
    BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
               orientation direction);
    ~BScrollBar() override;

    // Clamped to the range; a change calls ValueChanged.
    void SetValue(float value);
    float Value() const { return fValue; }
    void SetRange(float min, float max);
    void GetRange(float* min, float* max) const;
    void SetProportion(float proportion);
    float Proportion() const { return fProportion; }
    // The arrows move by small, clicks in the track by big.
    void SetSteps(float small, float big);
    void GetSteps(float* small, float* big) const;
    void SetTarget(BView* target) { fTarget = target; }
    BView* Target() const { return fTarget; }
    orientation Orientation() const { return fOrientation; }

    // Scrolls the target to the value.
    virtual void ValueChanged(float newValue);

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void MessageReceived(BMessage* message) override;

private:
    // Lengths along the bar.
    float Along(BPoint point) const;
    float Thickness() const;
    float TrackStart() const;
    float TrackLength() const;
    float ThumbLength() const;
    float ThumbStart() const;
    BRect Span(float start, float length) const;
    void StartRepeat(BRect arrow, float step);
    void Repeat(const BMessage* message);

    BView* fTarget;
    orientation fOrientation;
    float fMin;
    float fMax;
    float fValue;
    float fProportion = 0;
    float fSmallStep = 1;
    float fBigStep = 10;
    // While the thumb is dragged: where in the thumb it was taken; negative otherwise.
    float fDragOffset = -1;
    // While an arrow is held: where it is and the step it takes; 0 otherwise. fPress tells
    // the ticks of one press from those of an earlier one.
    BRect fRepeatArrow;
    float fRepeatStep = 0;
    int32 fPress = 0;
};
