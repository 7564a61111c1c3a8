#include "lookup/LinkConverter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "library/SourceFields.h"
#include "lookup/LookupHost.h"

namespace {

const char kWildcard[] = "$wild";
constexpr size_t kNotFound = std::string_view::npos;

size_t Find(std::string_view text, std::string_view needle, size_t from) {
    return BPrivate::FindBytesIgnoreCase(text, needle, from);
}

bool MatchesAt(std::string_view text, std::string_view needle, size_t at) {
    return at <= text.size() && text.size() - at >= needle.size() &&
           Find(text.substr(at, needle.size()), needle, 0) == 0;
}

} // namespace

LinkConverter::LinkConverter(const BString& linkStart, const BString& linkEnd)
    : fLinkStart(linkStart), fLinkEnd(linkEnd), fHasWildcard(false) {
    const int32 wildcard = fLinkStart.IFindFirst(kWildcard);
    if (wildcard < 0)
        return;
    fHasWildcard = true;
    const int32 tailStart = wildcard + int32(std::strlen(kWildcard));
    fLinkStart.CopyInto(fPrefix, 0, wildcard);
    fLinkStart.CopyInto(fTail, tailStart, fLinkStart.Length() - tailStart);
    fPrefix.IRemoveAll(kWildcard);
    fTail.IRemoveAll(kWildcard);
}

void LinkConverter::ConvertDefinition(LookupHost& host, int32 index) {
    if (index < 0 || index >= int32(host.definitions.size()))
        return;
    BString fields[SourceField::COUNT];
    host.GetSourceFields(fields);
    LinkConverter(fields[SourceField::LINK_START], fields[SourceField::LINK_END])
        .Convert(host.definitions[index]);
}

void LinkConverter::Convert(BString& text) const {
    if (fLinkStart == "NULL" && fLinkEnd == "NULL")
        return;
    if (!fHasWildcard) {
        text.IReplaceAll(fLinkStart.String(), "{");
        text.IReplaceAll(fLinkEnd.String(), "}");
        return;
    }
    if (fPrefix.IsEmpty() || fTail.IsEmpty() || fLinkEnd.IsEmpty())
        return;
    Walk(text);
}

// The walk goes left to right: every edit it makes lies at or after the prefix it is looking
// at, and every later search starts after that prefix. So the text before the current prefix
// is final and goes straight to the output, and the rest stays in one buffer, `rest`, from
// `start` on. The markup from the prefix through the tail is replaced by writing "{" over its
// last byte, and a LINK END by writing "}" over its last byte and moving the link text up to
// meet it, so an edit costs the link's length, never the length of the text after it.
// `endClear` remembers how far the text is known to hold no LINK END, and `tailClear` the same
// for the tail, so that many prefixes before one distant LINK END do not rescan the text
// between them.
void LinkConverter::Walk(BString& text) const {
    const std::string_view prefix = fPrefix.View();
    const std::string_view tail = fTail.View();
    const std::string_view linkEnd = fLinkEnd.View();
    std::string rest(text.View());
    std::string out;
    out.reserve(rest.size());
    size_t start = 0;
    size_t endClear = 0;
    size_t tailClear = 0;
    for (;;) {
        const size_t linkStart = Find(rest, prefix, start);
        if (linkStart == kNotFound)
            break;
        const size_t end = Find(rest, linkEnd, std::max(linkStart, endClear));
        if (end == kNotFound)
            break;
        endClear = end;
        // Only a tail that starts before the LINK END counts.
        const size_t tailFrom = std::max(linkStart, tailClear);
        const size_t tailLimit = std::min(rest.size(), end + tail.size() - 1);
        const size_t tailAt =
            tailFrom < tailLimit ? Find(std::string_view(rest).substr(0, tailLimit), tail, tailFrom)
                                 : kNotFound;
        if (tailAt == kNotFound) {
            tailClear = end;
            out.append(rest, start, linkStart + 1 - start);
            start = linkStart + 1;
            continue;
        }
        out.append(rest, start, linkStart - start);
        const size_t brace = tailAt + tail.size() - 1;
        rest[brace] = '{';
        start = brace;
        tailClear = 0;
        // The first LINK END from the "{" on: one that takes in the "{" itself, else the one
        // found before unless it began inside the replaced markup.
        size_t close;
        if (MatchesAt(rest, linkEnd, brace))
            close = brace;
        else if (end > brace)
            close = end;
        else
            close = Find(rest, linkEnd, brace + 1);
        if (close == kNotFound) {
            endClear = rest.size();
        } else if (close == brace) {
            start = brace + linkEnd.size() - 1;
            rest[start] = '}';
            endClear = 0;
        } else {
            const size_t shift = linkEnd.size() - 1;
            rest[close + shift] = '}';
            std::memmove(&rest[brace + 1 + shift], &rest[brace + 1], close - (brace + 1));
            out += '{';
            start = brace + 1 + shift;
            endClear = close;
            continue;
        }
        out += rest[start];
        start += 1;
    }
    out.append(rest, start, std::string::npos);
    text.SetTo(out.c_str(), int32(out.size()));
}
