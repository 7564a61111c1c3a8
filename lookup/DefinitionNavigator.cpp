#include "lookup/DefinitionNavigator.h"

#include "app/Constants.h"
#include "lookup/LookupHost.h"

int32 DefinitionNavigator::ChangeDefinition(LookupHost& host, int32 index) {
    BString title(TITLE_RESULTS_PREFIX);
    title << index + 1 << " of " << host.lastDefinition + 1;
    host.currentDefinition = index;
    BString text;
    if (index >= 0 && index < int32(host.definitions.size()))
        text = host.definitions[index];
    host.ShowDefinition(text, title.String(), index > 0, index < host.lastDefinition);
    return 0;
}
