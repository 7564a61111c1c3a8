// DefinitionSplitter: cuts the reply of a lookup into the definition slots of its host. The
// reply is cut down to the list between LIST START and LIST END; each item between ITEM START
// and ITEM END fills the next slot, with its reference (between REFERENCE START and REFERENCE
// END, cut out of the reply) moved to its bottom and the source's markers removed; each slot
// then goes through the host's link conversion and, for an HTTP source, HTML stripping. At
// the end the host shows the first definition.
//
// The item count the slots were made for comes from the whole reply, so it may be too high: a
// search that fails ends the list one slot shorter, and an empty item gives its slot to the
// next one. Definitions that would add up to more than kDefinitionsLimit end the list early.
#pragma once

#include "String.h"
#include "SupportDefs.h"
#include "library/SourceFields.h"
#include "lookup/GapText.h"

class LookupHost;

class DefinitionSplitter {
public:
    explicit DefinitionSplitter(LookupHost& host);

    // 0 once the items have been gone through, -1 when the list markers are missing.
    int32 Split(BString reply);

private:
    bool CutToList(BString& reply);
    // Fills slot index from the next item; false ends the list.
    bool TakeItem(GapText& list, int32 index);
    // "$word" in the reference markers becomes the word looked up, for each item anew.
    void SubstituteWord();
    // The item's reference, cut out of the list (none for a source without references);
    // false ends the list.
    bool FindReference(GapText& list, int32 index, int32 itemStart, BString& reference);
    int32 FindReferenceStart(const GapText& list, int32 from);
    // Moves the reference to the bottom of the definition and removes the source's markers.
    void FinishDefinition(int32 index, const BString& reference);
    // Carriage returns out, links converted, HTML stripped; then the progress is shown.
    void PrepareText(int32 index);
    bool HasReferences() const;
    bool Whole(int32 field) const;
    const BString& Field(int32 field) const { return fFields[field]; }

    LookupHost& fHost;
    BString fFields[SourceField::COUNT];
    BString fWord;
    bool fWordRead;
    int32 fSearchPosition;
    int64 fDefinitionBytes;
    // The reference start found for the previous item, still the first one from any position
    // up to it, since a cut only removes text after it.
    BString fLastReferenceMarker;
    int32 fLastReferenceStart;
};
