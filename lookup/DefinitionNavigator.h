// DefinitionNavigator: shows definition i of a lookup's results, with the window title
// counting "Verbarium: " i + 1 " of " lastDefinition + 1 and the arrow buttons enabled where
// there is a definition before or after it.
#pragma once

#include "SupportDefs.h"

class LookupHost;

class DefinitionNavigator {
public:
    // Returns 0. A slot that does not exist shows as an empty definition.
    static int32 ChangeDefinition(LookupHost& host, int32 index);
};
