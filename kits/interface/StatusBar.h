// BStatusBar: a progress bar with a line of text above it: the label and the text on the
// left, the trailing text and the trailing label on the right.
#pragma once

#include "String.h"
#include "View.h"

class BStatusBar : public BView {
public:
    BStatusBar(BRect frame, const char* name, const char* label = nullptr,
               const char* trailingLabel = nullptr);
    ~BStatusBar() override;

    rgb_color BarColor() const { return fBarColor; }
    float BarHeight() const { return fBarHeight; }

    void SetText(const char* text);
    // The value is kept between 0 and the maximum.
    void SetMaxValue(float max);
    // Adds delta to the value; null texts are left as they are.
    void Update(float delta, const char* text = nullptr, const char* trailingText = nullptr);
    void SetTo(float value, const char* text = nullptr, const char* trailingText = nullptr);
    // Back to 0 with no texts and the labels given (null: none).
    void Reset(const char* label = nullptr, const char* trailingLabel = nullptr);

    float CurrentValue() const { return fValue; }
    float MaxValue() const { return fMax; }
    const char* Label() const { return fLabel.String(); }
    const char* TrailingLabel() const { return fTrailingLabel.String(); }
    const char* Text() const { return fText.String(); }
    const char* TrailingText() const { return fTrailingText.String(); }

    void Draw(BRect updateRect) override;
    void AttachedToWindow() override;

private:
    BString fLabel;
    BString fTrailingLabel;
    BString fText;
    BString fTrailingText;
    float fValue = 0;
    float fMax = 100;
    float fBarHeight = 16;
    rgb_color fBarColor = {50, 150, 255, 255};
};
