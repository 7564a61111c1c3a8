// How the upgrade pass asks the user whether to upgrade. The program asks with an alert
// (AlertQuestion); tests answer through their own.
#pragma once

#include "SupportDefs.h"

class UpgradeQuestion {
public:
    virtual ~UpgradeQuestion() = default;
    // Shows text with the buttons, left to right, and waits; the index of the pressed
    // button (0 is the leftmost), or -1 when the question went away unanswered.
    virtual int32 Ask(const char* text, const char* const* buttons, int32 count) = 0;
};

// The "Upgrade available" alert, blocking only the calling thread.
class AlertQuestion : public UpgradeQuestion {
public:
    int32 Ask(const char* text, const char* const* buttons, int32 count) override;
};
