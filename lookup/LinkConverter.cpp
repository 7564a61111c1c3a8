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

// One walk over a text. It goes left to right: every edit lies at or after the prefix being
// looked at, and every later search starts after that prefix. So the text before the current
// prefix is final and goes straight to `fOut`, and the rest stays in one buffer, `fRest`, from
// `fStart` on. The markup from the prefix through the tail is replaced by writing "{" over its
// last byte, and a LINK END by writing "}" over its last byte and moving the link text up to
// meet it, so an edit costs the link's length, never the length of the text after it.
// `fEndClear` remembers up to where the text is known to hold no LINK END, and `fTailClear`
// the same for the tail, so that many prefixes before one distant LINK END do not rescan the
// text between them.
class LinkWalk {
public:
    LinkWalk(std::string_view text, std::string_view prefix, std::string_view tail,
             std::string_view linkEnd)
        : fRest(text), fPrefix(prefix), fTail(tail), fLinkEnd(linkEnd) {
        fOut.reserve(fRest.size());
    }

    std::string Run() {
        for (;;) {
            const size_t linkStart = Find(fRest, fPrefix, fStart);
            if (linkStart == kNotFound)
                break;
            const size_t end = Find(fRest, fLinkEnd, std::max(linkStart, fEndClear));
            if (end == kNotFound)
                break;
            fEndClear = end;
            const size_t tailAt = FindTail(linkStart, end);
            if (tailAt == kNotFound) {
                fTailClear = end;
                Keep(linkStart + 1);
            } else {
                Convert(linkStart, tailAt, end);
            }
        }
        Keep(fRest.size());
        return std::move(fOut);
    }

private:
    // Moves the text up to `to` to the output.
    void Keep(size_t to) {
        fOut.append(fRest, fStart, to - fStart);
        fStart = to;
    }

    // Only a tail that starts before the LINK END counts.
    size_t FindTail(size_t linkStart, size_t end) const {
        const size_t from = std::max(linkStart, fTailClear);
        const size_t limit = std::min(fRest.size(), end + fTail.size() - 1);
        if (from >= limit)
            return kNotFound;
        return Find(std::string_view(fRest).substr(0, limit), fTail, from);
    }

    void Convert(size_t linkStart, size_t tailAt, size_t end) {
        Keep(linkStart);
        const size_t brace = tailAt + fTail.size() - 1;
        fRest[brace] = '{';
        fStart = brace;
        fTailClear = 0;
        const size_t close = FindClose(brace, end);
        if (close == kNotFound) {
            fEndClear = fRest.size();
        } else if (close == brace) {
            // The LINK END takes in the "{" itself, which it replaces.
            fStart = brace + fLinkEnd.size() - 1;
            fRest[fStart] = '}';
            fEndClear = 0;
        } else {
            const size_t shift = fLinkEnd.size() - 1;
            fRest[close + shift] = '}';
            std::memmove(&fRest[brace + 1 + shift], &fRest[brace + 1], close - (brace + 1));
            fRest[brace + shift] = '{';
            fStart = brace + shift;
            fEndClear = close;
        }
        Keep(fStart + 1);
    }

    // The first LINK END from the "{" on: one that takes in the "{", else the one found
    // before, unless it began inside the replaced markup.
    size_t FindClose(size_t brace, size_t end) const {
        if (MatchesAt(fRest, fLinkEnd, brace))
            return brace;
        if (end > brace)
            return end;
        return Find(fRest, fLinkEnd, brace + 1);
    }

    std::string fRest;
    std::string fOut;
    const std::string_view fPrefix;
    const std::string_view fTail;
    const std::string_view fLinkEnd;
    size_t fStart = 0;
    size_t fEndClear = 0;
    size_t fTailClear = 0;
};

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
    // No tail can start before an empty LINK END, so nothing would change.
    if (fPrefix.IsEmpty() || fTail.IsEmpty() || fLinkEnd.IsEmpty())
        return;
    const std::string out =
        LinkWalk(text.View(), fPrefix.View(), fTail.View(), fLinkEnd.View()).Run();
    text.SetTo(out.c_str(), int32(out.size()));
}
