/*
 * Asks through a BAlert with at most three buttons; labels beyond count stay null.
 */
#include "update/UpgradeQuestion.h"

#include "Alert.h"

int32 AlertQuestion::Ask(const char* text, const char* const* buttons, int32 count) {
    const char* labels[3] = {};
    for (int32 i = 0; i < count && i < 3; i++)
        labels[i] = buttons[i];
    // Go deletes the alert once it is answered, so nothing here does.
    BAlert* alert = new BAlert("Upgrade available", text, labels[0], labels[1], labels[2],
                               B_WIDTH_AS_USUAL, B_INFO_ALERT);
    return alert->Go();
}
