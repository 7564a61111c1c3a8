/*
 * Does link conversion, HTML stripping and reply splitting by plain searches and edits on the
 * whole text, as the expected results for the faster versions. The first two change their text in
 * place and stand alone. The splitter fills the host's definition slots and calls the host's own
 * link and HTML methods, not the functions here, so its result also depends on the host it is
 * given.
 */
#include "LiteralAlgorithms.h"

#include <cstdio>

#include "library/SourceFields.h"
#include "lookup/LookupHost.h"

void LiteralConvertLinks(BString& text, const BString& linkStart, const BString& linkEnd) {
    // Only both markers together switch conversion off. A single NULL is searched for as ordinary
    // text.
    if (linkStart == "NULL" && linkEnd == "NULL")
        return;
    const int32 wildcard = linkStart.IFindFirst("$wild");
    if (wildcard < 0) {
        text.IReplaceAll(linkStart.String(), "{");
        text.IReplaceAll(linkEnd.String(), "}");
        return;
    }
    BString prefix;
    BString tail;
    linkStart.CopyInto(prefix, 0, wildcard);
    // The 5 is the length of "$wild". In <a href="$wild"> the wildcard is at 9 of 16 characters,
    // so the tail starts at 14 and has 16 - 9 - 5 = 2 characters.
    linkStart.CopyInto(tail, wildcard + 5, linkStart.Length() - wildcard - 5);
    prefix.IRemoveAll("$wild");
    tail.IRemoveAll("$wild");
    // Without a prefix or a tail the links cannot be delimited: the text stays as it is.
    if (prefix == "" || tail == "" || linkEnd == "")
        return;
    // Starting at -1 makes the first search begin at 0.
    int32 position = -1;
    for (;;) {
        const int32 start = text.IFindFirst(prefix, position + 1);
        if (start < 0)
            break;
        const int32 end = text.IFindFirst(linkEnd, start);
        // If no end follows this prefix, none follows a later one either, so the walk can stop.
        if (end < 0)
            break;
        const int32 tailStart = text.IFindFirst(tail, start);
        // The tail has to come before the link end; otherwise the opening is incomplete and stays
        // as written.
        if (tailStart >= 0 && tailStart < end) {
            text.Remove(start, tailStart + tail.Length() - start);
            text.Insert("{", start);
            // The end is searched again because the removal has moved the text, and the end found
            // before may have been part of the removed tail.
            const int32 close = text.IFindFirst(linkEnd, start);
            if (close >= 0) {
                text.Remove(close, linkEnd.Length());
                text.Insert("}", close);
            }
        }
        // The next search begins one character further on. That finds links nested inside this one
        // and keeps an unconverted prefix from being found forever.
        position = start;
    }
}

void LiteralStripHtml(BString& text) {
    // These two come before the loop, which would otherwise delete them like any other tag and
    // lose the line breaks.
    text.IReplaceAll("<BR>", "\n");
    text.IReplaceAll("<LI>", "\n  ");
    for (;;) {
        const int32 open = text.FindFirst("<");
        if (open >= 0) {
            const int32 close = text.FindFirst(">", open);
            // An unclosed "<" ends the tag removal and leaves the rest alone, including any ">" in
            // front of it.
            if (close < 0)
                break;
            text.Remove(open, close - open + 1);
            continue;
        }
        // Reached only when no "<" is left. A remaining ">" is taken as the end of a tag cut off
        // at the front, so "x > y" becomes " y". This happens once.
        const int32 close = text.FindFirst(">");
        if (close >= 0)
            text.Remove(0, close + 1);
        break;
    }
    // The order shows in the result: "&amp;" is decoded before "&lt;", so "&amp;lt;" ends as "<",
    // while "&amp;amp;" stops at "&amp;".
    const char* entities[][2] = {
        {"&quot;", "\""},      {"&amp;", "&"},         {"&#145;", "'"},
        {"&#146;", "'"},       {"&#38;", "&"},         {"&gt;", ">"},
        {"&lt;", "<"},         {"&nbsp;", " "},        {"&copy;", "\xC2\xA9"},
        {"&reg;", "\xC2\xAE"}, {"&#174;", "\xC2\xAE"}, {"&#183;", "\xC2\xB7"},
        {"&#147;", "\""},      {"&#148;", "\""},       {"&iexcl;", "\xC2\xA1"},
    };
    for (const auto& entity : entities)
        text.IReplaceAll(entity[0], entity[1]);
}

// The caller must have set host.lastDefinition to the index of the last expected item, with a slot
// for each. The reply is taken by value because it is cut up on the way.
int32 LiteralSplitDefinitions(LookupHost& host, BString reply) {
    BString f[SourceField::COUNT];
    host.GetSourceFields(f);
    host.SetStatus("Splitting definitions", true, true);
    int32 start = reply.IFindFirst(f[SourceField::LIST_START]);
    printf("Start: %i\n", int(start));
    if (start < 0) {
        printf("SplitDefs:\tCouldn't find %s\n", f[SourceField::LIST_START].String());
        host.SetError("Could not seperate results");
        host.SetWindowTitle("Verbarium... No Results");
        return -1;
    }
    reply.Remove(0, start + f[SourceField::LIST_START].Length());
    printf("Start: %i\n", 0);
    const int32 end = reply.IFindFirst(f[SourceField::LIST_END]);
    if (end < 0) {
        printf("SplitDefs:\tCouldn't find %s\n", f[SourceField::LIST_END].String());
        host.SetError("Could not seperate results");
        host.SetWindowTitle("Verbarium... No Results");
        return -1;
    }
    reply.Truncate(end);
    printf("Rawdef: %s\n", reply.String());

    int32 position = 0;
    BString reference;
    BString status;
    // The bound is read anew in each round, since missing and empty items lower it inside the
    // loop.
    for (int32 i = 0; i <= host.lastDefinition; i++) {
        BString& slot = host.definitions[i];
        slot = "";
        position++;
        const int32 itemStart = reply.IFindFirst(f[SourceField::ITEM_START], position);
        if (itemStart < 0) {
            printf("SplitDefs:\tCouldn't find %i's start  \"%s\"\n", int(i),
                   f[SourceField::ITEM_START].String());
            host.lastDefinition--;
            break;
        }
        const int32 itemEnd = reply.IFindFirst(f[SourceField::ITEM_END], itemStart);
        if (itemEnd < 0) {
            printf("SplitDefs:\tCouldn't find %i's end \"%s\"\n", int(i),
                   f[SourceField::ITEM_END].String());
            host.lastDefinition--;
            break;
        }
        // After the first round this finds nothing more, unless the word itself contains $word.
        f[SourceField::REFERENCE_START].IReplaceAll("$word", host.GetWordText().String());
        f[SourceField::REFERENCE_END].IReplaceAll("$word", host.GetWordText().String());
        const bool references = f[SourceField::REFERENCE_START].ICompare("NULL") != 0 ||
                                f[SourceField::REFERENCE_END].ICompare("NULL") != 0;
        // Moving the reference out shortens the reply, but itemEnd was measured before that, so
        // the definition is copied from this untouched text.
        const BString before = reply;
        if (references) {
            const int32 referenceStart =
                reply.IFindFirst(f[SourceField::REFERENCE_START], itemStart);
            if (referenceStart < 0) {
                printf("SplitDefs:\tCouldn't find %i's ref_start \"%s\"\n", int(i),
                       f[SourceField::REFERENCE_START].String());
                host.lastDefinition--;
                break;
            }
            const int32 referenceEnd =
                reply.IFindFirst(f[SourceField::REFERENCE_END], referenceStart);
            if (referenceEnd < 0) {
                printf("SplitDefs:\tCouldn't find %i's ref_end \"%s\"\n", int(i),
                       f[SourceField::REFERENCE_END].String());
                host.lastDefinition--;
                break;
            }
            const int32 from = referenceStart + f[SourceField::REFERENCE_START].Length();
            // Only the text between the markers is moved: with "[abc]" at 10, three characters go
            // from 11 and "[]" stays in the reply.
            reply.MoveInto(reference, from, referenceEnd - from);
        }
        const int32 textStart = itemStart + f[SourceField::ITEM_START].Length();
        before.CopyInto(slot, textStart, itemEnd - textStart);
        position = textStart;
        printf("SplitDefs:\tDefinition %i follows:\n%s\n------------------------------\n", int(i),
               slot.String());
        printf("SplitDefs:\tReference %i follows:\n%s\n------------------------------\n", int(i),
               reference.String());
        if (references) {
            slot.IRemoveAll(reference.String());
            slot.IRemoveAll(f[SourceField::REFERENCE_START].String());
            slot.IRemoveAll(f[SourceField::REFERENCE_END].String());
            // Removing the markers can join pieces into the reference again: with reference "ab",
            // "a[b" becomes "ab" only after "[" is gone.
            slot.IRemoveAll(reference.String());
            slot << "\n\t\t---" << reference << "\n\n\n\n\n\n\n\n.";
        }
        slot.IRemoveAll(f[SourceField::LIST_START].String());
        slot.IRemoveAll(f[SourceField::LIST_END].String());
        slot.IRemoveAll(f[SourceField::ITEM_START].String());
        slot.IRemoveAll(f[SourceField::ITEM_END].String());
        reference = "";
        status = "Found definition ";
        // Both numbers count from 0, so the first of three definitions reads "0 of 2". The text is
        // made before an empty item can lower the total.
        status << i << " of " << host.lastDefinition;
        if (slot == "") {
            // Lowering i cancels the loop's increment, so the next item goes into this same slot
            // and no empty definition is left between others. The search position has already
            // moved on.
            host.lastDefinition--;
            i--;
        } else {
            slot.RemoveAll("\r");
            // Links come before the HTML step, which would delete the anchors that mark them.
            host.ConvertLinks(i);
            if (f[SourceField::HTTP].ICompare("yes") == 0)
                host.StripHTML(i);
            host.SetStatus(status.String(), true, true);
        }
    }
    // A break in the loop also leads here, so running out of items still returns 0; -1 is kept for
    // a missing list start or end.
    host.SetStatus("Done", true, true);
    host.searchState = SEARCH_SHOWN;
    host.ChangeDefinition(0);
    return 0;
}
