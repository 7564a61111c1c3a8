// DFilter: the input field's key filter. Return looks the word up; with predictive input on,
// Escape stops or clears a lookup and typed letters are completed from the history, the arrow
// keys stepping through the candidates.
#pragma once

#include "MessageFilter.h"
#include "SupportDefs.h"

class BTextControl;

class DFilter : public BMessageFilter {
public:
    explicit DFilter(BTextControl* field);

    filter_result Filter(BMessage* message, BHandler** target) override;

    filter_result HandleKeys(BMessage* message);
    int32 MatchWord(int wanted, const char* prefix, bool cycling);

    // Return and Escape by the filter's rules, also when they are pressed in another view of
    // the window: while a result shows, the result view has the focus and the Word field is
    // disabled. True when the key was taken.
    bool TakeStopKey(char c);

private:
    void StepCandidates();
    // With predictive input off, Return is reported by Filter's diagnostic line.
    void TakeReturn(bool predictive);
    void TakeEscape();
    filter_result TypeCharacter(char c, int32 modifiers);
    void PostFindTerm();

    BTextControl* inputField;
    char lastKey = 0;
    int32 matchIndex = 0;
};
