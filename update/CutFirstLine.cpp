/*
 * Takes one line off the front: MoveInto leaves the "\n" at index 0, where Remove drops it.
 */
#include "update/CutFirstLine.h"

BString CutFirstLine(BString& text) {
    BString line;
    const int32 end = text.FindFirst('\n');
    if (end < 0)
        return line;
    text.MoveInto(line, 0, end);
    text.Remove(0, 1);
    return line;
}
