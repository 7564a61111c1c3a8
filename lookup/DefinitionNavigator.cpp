#include "lookup/DefinitionNavigator.h"

#include "app/Constants.h"
#include "lookup/LookupHost.h"

int32 DefinitionNavigator::ChangeDefinition(LookupHost& host, int32 index) {
    BString title(TITLE_RESULTS_PREFIX);
    title << index + 1 << " of " << host.lastDefinition + 1;
    host.currentDefinition = index;
    // The slot itself: the view takes its own copy, and a definition may be megabytes.
    static const BString kNone;
    const bool exists = index >= 0 && index < int32(host.definitions.size());
    host.ShowDefinition(exists ? host.definitions[index] : kNone, title.String(), index > 0,
                        index < host.lastDefinition);
    return 0;
}
