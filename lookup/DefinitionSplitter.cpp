#include "lookup/DefinitionSplitter.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "app/Constants.h"
#include "lookup/LookupHost.h"
#include "lookup/LookupLimits.h"

namespace {

const char kSplitFailed[] = "Could not seperate results";
const char kRule[] = "------------------------------";
constexpr int32 kTakeOverLength = 1024 * 1024;

} // namespace

DefinitionSplitter::DefinitionSplitter(LookupHost& host)
    : fHost(host), fWordRead(false), fSearchPosition(0), fDefinitionBytes(0),
      fLastReferenceStart(-1) {}

int32 DefinitionSplitter::Split(BString reply) {
    fHost.GetSourceFields(fFields);
    fHost.SetStatus("Splitting definitions", true, true);
    if (!CutToList(reply))
        return -1;
    std::printf("Rawdef: %s\n", reply.String());

    GapText list(std::move(reply));
    for (int32 i = 0; i <= fHost.lastDefinition; i++) {
        fHost.definitions[i] = "";
        if (!TakeItem(list, i))
            break;
        // An empty item gives its slot to the next one.
        if (fHost.definitions[i] == "") {
            fHost.lastDefinition--;
            i--;
            continue;
        }
        PrepareText(i);
    }

    fHost.SetStatus("Done", true, true);
    fHost.searchState = SEARCH_SHOWN;
    fHost.ChangeDefinition(0);
    return 0;
}

bool DefinitionSplitter::CutToList(BString& reply) {
    const BString& listStart = Field(SourceField::LIST_START);
    const BString& listEnd = Field(SourceField::LIST_END);
    const int32 start = reply.IFindFirst(listStart);
    std::printf("Start: %i\n", int(start));
    if (start >= 0) {
        reply.Remove(0, start + listStart.Length());
        std::printf("Start: %i\n", 0);
        const int32 end = reply.IFindFirst(listEnd);
        if (end >= 0) {
            reply.Truncate(end);
            return true;
        }
    }
    std::printf("SplitDefs:\tCouldn't find %s\n", (start >= 0 ? listEnd : listStart).String());
    fHost.SetError(kSplitFailed);
    fHost.SetWindowTitle(TITLE_NO_RESULTS);
    return false;
}

bool DefinitionSplitter::TakeItem(GapText& list, int32 index) {
    const BString& itemStart = Field(SourceField::ITEM_START);
    const BString& itemEnd = Field(SourceField::ITEM_END);
    fSearchPosition++;
    const int32 start = list.IFindFirst(itemStart.View(), fSearchPosition);
    if (start < 0) {
        std::printf("SplitDefs:\tCouldn't find %i's start  \"%s\"\n", int(index),
                    itemStart.String());
        fHost.lastDefinition--;
        return false;
    }
    const int32 end = list.IFindFirst(itemEnd.View(), start);
    if (end < 0) {
        std::printf("SplitDefs:\tCouldn't find %i's end \"%s\"\n", int(index), itemEnd.String());
        fHost.lastDefinition--;
        return false;
    }
    const int32 textStart = start + itemStart.Length();
    const int32 textLength = end - textStart;
    if (textLength > 0 && fDefinitionBytes + textLength > kDefinitionsLimit) {
        fHost.lastDefinition = index - 1;
        return false;
    }
    SubstituteWord();
    // The item's text is taken as the reply stood before its reference is cut out. The last
    // item of a list without references needs nothing more of the list: a large one takes the
    // list's bytes over instead of a copy of megabytes. A small one is copied, so that it does
    // not keep the room the whole reply was received into.
    const bool lastUse =
        index == fHost.lastDefinition && !HasReferences() && textLength >= kTakeOverLength;
    BString text = lastUse ? list.Take(textStart, textLength) : list.Copy(textStart, textLength);
    BString reference;
    if (!FindReference(list, index, start, reference))
        return false;
    BString& definition = fHost.definitions[index];
    definition = std::move(text);
    fSearchPosition = textStart;
    fDefinitionBytes += definition.Length() + reference.Length();
    std::printf("SplitDefs:\tDefinition %i follows:\n%s\n%s\n", int(index), definition.String(),
                kRule);
    std::printf("SplitDefs:\tReference %i follows:\n%s\n%s\n", int(index), reference.String(),
                kRule);
    FinishDefinition(index, reference);
    return true;
}

bool DefinitionSplitter::FindReference(GapText& list, int32 index, int32 itemStart,
                                       BString& reference) {
    const BString& referenceStart = Field(SourceField::REFERENCE_START);
    const BString& referenceEnd = Field(SourceField::REFERENCE_END);
    if (!HasReferences())
        return true;

    const int32 start = FindReferenceStart(list, itemStart);
    if (start < 0) {
        std::printf("SplitDefs:\tCouldn't find %i's ref_start \"%s\"\n", int(index),
                    referenceStart.String());
        fHost.lastDefinition--;
        return false;
    }
    const int32 end = list.IFindFirst(referenceEnd.View(), start);
    if (end < 0) {
        std::printf("SplitDefs:\tCouldn't find %i's ref_end \"%s\"\n", int(index),
                    referenceEnd.String());
        fHost.lastDefinition--;
        return false;
    }
    const int32 textStart = start + referenceStart.Length();
    reference = list.Copy(textStart, end - textStart);
    list.Remove(textStart, end - textStart);
    return true;
}

void DefinitionSplitter::SubstituteWord() {
    BString& referenceStart = fFields[SourceField::REFERENCE_START];
    BString& referenceEnd = fFields[SourceField::REFERENCE_END];
    if (referenceStart.IFindFirst("$word") >= 0 || referenceEnd.IFindFirst("$word") >= 0) {
        if (!fWordRead) {
            fWord = fHost.GetWordText();
            fWordRead = true;
        }
        referenceStart.IReplaceAll("$word", fWord.String());
        referenceEnd.IReplaceAll("$word", fWord.String());
    }
}

int32 DefinitionSplitter::FindReferenceStart(const GapText& list, int32 from) {
    const BString& marker = Field(SourceField::REFERENCE_START);
    if (fLastReferenceStart >= from && marker == fLastReferenceMarker)
        return fLastReferenceStart;
    fLastReferenceMarker = marker;
    fLastReferenceStart = list.IFindFirst(marker.View(), from);
    return fLastReferenceStart;
}

void DefinitionSplitter::FinishDefinition(int32 index, const BString& reference) {
    BString& definition = fHost.definitions[index];
    if (HasReferences()) {
        definition.IRemoveAll(reference.String());
        definition.IRemoveAll(Field(SourceField::REFERENCE_START).String());
        definition.IRemoveAll(Field(SourceField::REFERENCE_END).String());
        definition.IRemoveAll(reference.String());
        definition << "\n\t\t---" << reference << "\n\n\n\n\n\n\n\n.";
    }
    // Without references the text is a piece of the list as it came: the list was cut at the
    // first LIST END and the item at its first ITEM END, so neither is in it. They can only be
    // there once the removal before them joined the bytes around a marker, and a definition of
    // megabytes is spared two passes when it did not.
    const bool cleanCut = !HasReferences();
    const int32 before = definition.Length();
    definition.IRemoveAll(Field(SourceField::LIST_START).String());
    if (!cleanCut || definition.Length() != before || !Whole(SourceField::LIST_END))
        definition.IRemoveAll(Field(SourceField::LIST_END).String());
    definition.IRemoveAll(Field(SourceField::ITEM_START).String());
    if (!cleanCut || definition.Length() != before || !Whole(SourceField::ITEM_END))
        definition.IRemoveAll(Field(SourceField::ITEM_END).String());
}

// Whether the field's text stops at no NUL byte: a removal takes it only up to the first.
bool DefinitionSplitter::Whole(int32 field) const {
    const BString& text = Field(field);
    return std::strlen(text.String()) == size_t(text.Length());
}

void DefinitionSplitter::PrepareText(int32 index) {
    fHost.definitions[index].RemoveAll("\r");
    fHost.ConvertLinks(index);
    if (Field(SourceField::HTTP).ICompare("yes") == 0)
        fHost.StripHTML(index);
    BString status("Found definition ");
    status << index << " of " << fHost.lastDefinition;
    fHost.SetStatus(status.String(), true, true);
}

bool DefinitionSplitter::HasReferences() const {
    return Field(SourceField::REFERENCE_START).ICompare("NULL") != 0 ||
           Field(SourceField::REFERENCE_END).ICompare("NULL") != 0;
}
