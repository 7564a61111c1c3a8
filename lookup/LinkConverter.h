// LinkConverter: turns a source's link markup in a definition into "{" link text "}", the
// form the result view colours and makes clickable.
//
// Without "$wild" in LINK START every LINK START becomes "{" and every LINK END "}". With it,
// LINK START is a prefix and a tail around any text (an anchor's target): each prefix whose
// tail starts before the next LINK END loses the markup from the prefix through the tail,
// which becomes "{", and the first LINK END after it becomes "}". A LINK START whose prefix
// or tail is empty ("$wild" at its very start or end) cannot tell where a link's markup
// begins or ends, so such a source's definitions are left as they are.
#pragma once

#include "String.h"
#include "SupportDefs.h"

class LookupHost;

class LinkConverter {
public:
    LinkConverter(const BString& linkStart, const BString& linkEnd);

    void Convert(BString& text) const;

    // Converts definition slot index with the selected source's link fields.
    static void ConvertDefinition(LookupHost& host, int32 index);

private:
    BString fLinkStart;
    BString fLinkEnd;
    bool fHasWildcard;
    BString fPrefix;
    BString fTail;
};
