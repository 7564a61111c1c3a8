/*
 * Decides for each message to the input field whether the field still sees it: B_SKIP_MESSAGE
 * means the key was dealt with here, B_DISPATCH_MESSAGE passes it on. With predictive input on, a
 * key goes from Filter through HandleKeys to TypeCharacter or StepCandidates, which ask MatchWord
 * for a history word and write it into the field with the untyped tail selected. The start of that
 * selection marks where the typed prefix ends. matchIndex and lastKey carry the state from one key
 * to the next.
 */
#include "ui/DFilter.h"
#include "AppDefs.h"

#include <cstdio>
#include <cstring>

#include "InterfaceDefs.h"
#include "MenuItem.h"
#include "Message.h"
#include "TextControl.h"
#include "TextView.h"
#include "app/Constants.h"
#include "settings/Settings.h"
#include "ui/DWindow.h"
#include "ui/HostApplication.h"

namespace {

DWindow* MainWindow() {
    return HostApplication::Current()->mainWindow;
}

// The characters that complete: B to Z, a to y, and the six between them.
bool IsCompletable(char c) {
    return c >= 66 && c <= 121;
}

void GetSelection(BTextControl* field, int32* start, int32* end) {
    *start = *end = 0;
    if (BTextView* text = field->TextView())
        text->GetSelection(start, end);
    std::printf("HandleKeys:\tSelection start: %i\n\t\tSelection End: %i\n",
                static_cast<int>(*start), static_cast<int>(*end));
}

} // namespace

// The base class is given no message code, so other messages arrive as well and Filter has to test
// what itself.
DFilter::DFilter(BTextControl* field)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), inputField(field) {}

filter_result DFilter::Filter(BMessage* message, BHandler** /*target*/) {
    if (HostApplication::Current()->settings->GetPredictText()) {
        if (message->what == B_KEY_DOWN)
            return HandleKeys(message);
        return B_DISPATCH_MESSAGE;
    }
    const char* bytes = "";
    if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK &&
        bytes[0] == B_RETURN) {
        TakeReturn(false);
        return B_SKIP_MESSAGE;
    }
    return B_DISPATCH_MESSAGE;
}

bool DFilter::TakeStopKey(char c) {
    const bool predictive = HostApplication::Current()->settings->GetPredictText();
    if (c == B_RETURN) {
        TakeReturn(predictive);
        return true;
    }
    // Without predictive input Escape is not taken, and the calling view handles it as an ordinary
    // key.
    if (c == B_ESCAPE && predictive) {
        TakeEscape();
        return true;
    }
    return false;
}

void DFilter::TakeReturn(bool predictive) {
    if (!predictive) {
        std::printf("Filter:\tCaught B_RETURN. Posting FIND_TERM message\n");
        PostFindTerm();
        return;
    }
    matchIndex = 0;
    std::printf("HandleKeys:\tCaught a B_RETURN\n");
    PostFindTerm();
    std::printf("HandleKeys:\tPosted FIND_TERM message\n");
}

void DFilter::TakeEscape() {
    matchIndex = 0;
    std::printf("HandleKeys:\tCaught a B_ESCAPE\n");
    const SearchState state = MainWindow()->searchState;
    std::printf("HandleKeys:\tCurrently Searching = %i\n", static_cast<int>(state));
    // Escape posts the same message as Return, so without this test it would ask for a lookup in
    // these two states.
    if (state != SEARCH_NONE && state != SEARCH_IDLE) {
        PostFindTerm();
        std::printf("HandleKeys:\tPosted FIND_TERM (Stop) message\n");
    }
}

filter_result DFilter::HandleKeys(BMessage* message) {
    std::printf("HandleKeys:\tEntered\n");
    const char* bytes = "";
    message->FindString("bytes", &bytes);
    int32 modifiers = 0;
    message->FindInt32("modifiers", &modifiers);
    const char c = bytes[0];
    std::printf("HandleKeys:\tCharacter value = %i\n", static_cast<int>(static_cast<int8>(c)));

    // The key after a Backspace goes to the field as it is, with no completion tried. Another
    // Backspace keeps this state; a different key ends it.
    if (lastKey == B_BACKSPACE) {
        std::printf("HandleKeys:\tSkipping current message\n");
        lastKey = c;
        return B_DISPATCH_MESSAGE;
    }
    switch (c) {
    case B_RETURN:
        TakeReturn(true);
        return B_SKIP_MESSAGE;
    case B_ESCAPE:
        TakeEscape();
        return B_SKIP_MESSAGE;
    case B_BACKSPACE:
        std::printf("HandleKeys:\tCaught a B_BACKSPACE\n");
        matchIndex = 0;
        lastKey = B_BACKSPACE;
        return B_DISPATCH_MESSAGE;
    case B_UP_ARROW:
        // StepCandidates adds one again, so taking off two moves one candidate back: 3 becomes 1,
        // then 2.
        matchIndex -= 2;
        StepCandidates();
        return B_SKIP_MESSAGE;
    case B_DOWN_ARROW:
        StepCandidates();
        return B_SKIP_MESSAGE;
    default:
        return TypeCharacter(c, modifiers);
    }
}

void DFilter::StepCandidates() {
    int32 start, end;
    GetSelection(inputField, &start, &end);
    // Only the typed part is matched: with "category" shown and "egory" selected (3 to 8), the
    // prefix is cut to "cat". With no selection the whole text counts.
    BString prefix(inputField->Text());
    if (start > 0 && start != end)
        prefix.Truncate(start);
    ++matchIndex;
    const int32 slot = MatchWord(matchIndex, prefix.String(), true);
    if (slot == -1)
        return;
    const char* label = MainWindow()->historyItems[slot]->Label();
    inputField->SetText(label);
    // Selecting from the same start lets the next arrow key find the same prefix.
    inputField->TextView()->Select(start, static_cast<int32>(std::strlen(label)));
}

filter_result DFilter::TypeCharacter(char c, int32 modifiers) {
    std::printf("HandleKeys:\tLast key pressed: \"%c\"\n", lastKey);
    matchIndex = 0;
    // Bytes of a multi-byte character lie outside the range whether char is signed or not, so the
    // field inserts those characters itself.
    if (!IsCompletable(c)) {
        lastKey = c;
        return B_DISPATCH_MESSAGE;
    }
    std::printf("HandleKeys:\tNormal Character\n");
    // Shift is not tested here, so shifted letters can still be completed.
    if ((modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) != 0) {
        std::printf("HandleKeys:\tB_COMMAND_KEY, B_OPTION_KEY or B_CONTROL_KEY pressed, "
                    "BTextControl will handle\n");
        lastKey = c;
        return B_DISPATCH_MESSAGE;
    }
    std::printf("HandleKeys:\t\"%c\" was caught\n", c);
    // The key will be skipped, so the edit is made here. Typing 'a' over the selected "egory" of
    // "category" leaves "cat", then "cata" with the caret at 4; a match "catalog" then has 4 to 7
    // selected.
    BString text(inputField->Text());
    int32 start, end;
    GetSelection(inputField, &start, &end);
    if (text.Length() > 0)
        text.Remove(start, end - start);
    std::printf("HandleKeys:\tString is \"%s\" prior to editing (%i bytes)\n", text.String(),
                static_cast<int>(text.Length()));
    const char typed[2] = {c, 0};
    text.Insert(typed, start);
    std::printf("HandleKeys:\tString is \"%s\" after editing (%i bytes)\n", text.String(),
                static_cast<int>(text.Length()));
    inputField->SetText(text.String());
    inputField->TextView()->Select(start + 1, start + 1);

    // Passing false keeps a miss silent: a typed word that is not in the history is normal.
    const int32 slot = MatchWord(1, inputField->Text(), false);
    std::printf("HandleKeys:\tMatchWord returned %i\n", static_cast<int>(slot));
    if (slot != -1) {
        const char* label = MainWindow()->historyItems[slot]->Label();
        inputField->SetText(label);
        inputField->TextView()->Select(start + 1, static_cast<int32>(std::strlen(label)));
    }
    lastKey = c;
    std::printf("HandleKeys:\tExiting\n");
    return B_SKIP_MESSAGE;
}

// Counts matches from 1 in slot order and returns a slot, or -1 if no label matches. With too few
// matches it returns the last one: asked for the third when only slots 2 and 5 match, it gives 5.
// When cycling, matchIndex then returns to 0, so the next Down starts over at slot 2.
int32 DFilter::MatchWord(int wanted, const char* prefix, bool cycling) {
    std::printf("MatchWord:\tAsking for %ith match for \"%s\"\n", wanted, prefix);
    int found = 0;
    int32 last = -1;
    const size_t prefixLength = std::strlen(prefix);
    BMenuItem* const* items = MainWindow()->historyItems;
    for (int32 slot = 0; slot < kHistorySize; ++slot) {
        // Empty slots are passed over, and the comparison is case-sensitive.
        if (items[slot] != nullptr &&
            std::strncmp(items[slot]->Label(), prefix, prefixLength) == 0) {
            last = slot;
            ++found;
        }
        if (found == wanted) {
            std::printf("MatchWord:\tFound requested match\n");
            return last;
        }
    }
    std::printf("MatchWord:\tDid not find requested Match\n");
    if (cycling) {
        // Missing even the first match means that there is no candidate at all, so the beep does
        // not sound on a mere wrap-around.
        if (matchIndex == 1)
            beep();
        matchIndex = 0;
    }
    return last;
}

// The message is queued, so the key handler returns before the window acts on it.
void DFilter::PostFindTerm() {
    MainWindow()->PostMessage(FIND_TERM);
}
