#include "library/LibraryElements.h"

#include <algorithm>

namespace {

constexpr std::string_view kOpenTag = "<LIBRARY>";
constexpr std::string_view kCloseTag = "</LIBRARY>";

} // namespace

using BPrivate::FindBytesIgnoreCase;

int32 LibraryElements::CountOpeningTags(std::string_view text) {
    int32 count = 0;
    for (size_t hit = FindBytesIgnoreCase(text, kOpenTag, 0); hit != std::string_view::npos;
         hit = FindBytesIgnoreCase(text, kOpenTag, hit + 1))
        ++count;
    return count;
}

bool LibraryElements::Next(BString& element) {
    if (fEnded)
        return false;
    return NextAcrossJoin(element) || NextInRest(element);
}

// fBefore holds no opening tag (it is text that came before the first one), but a cut can
// join the end of fBefore to the untouched rest so that a tag spans the two. Such a tag
// starts within the last few bytes of fBefore, so only the joint needs a look.
bool LibraryElements::NextAcrossJoin(BString& element) {
    const size_t kept = std::min(fBefore.size(), kOpenTag.size() - 1);
    std::string joint = fBefore.substr(fBefore.size() - kept);
    joint.append(fText.substr(fRest, kOpenTag.size() - 1));
    const size_t hit = FindBytesIgnoreCase(joint, kOpenTag, 0);
    if (hit == std::string_view::npos || hit >= kept)
        return false;
    const size_t open = fBefore.size() - kept + hit;
    // The closing tag cannot start inside the opening tag (its only '<' is the first byte),
    // so it lies wholly in the untouched rest.
    const size_t close = FindBytesIgnoreCase(fText, kCloseTag, fRest);
    if (close == std::string_view::npos) {
        element.SetTo(kOpenTag.data());
        fEnded = true;
        return true;
    }
    const size_t end = close + kCloseTag.size();
    std::string text = fBefore.substr(open);
    text.append(fText.substr(fRest, end - fRest));
    element.SetTo(text.c_str());
    fBefore.resize(open);
    fRest = end;
    return true;
}

bool LibraryElements::NextInRest(BString& element) {
    const size_t open = FindBytesIgnoreCase(fText, kOpenTag, fRest);
    if (open == std::string_view::npos)
        return false;
    const size_t close = FindBytesIgnoreCase(fText, kCloseTag, open);
    if (close == std::string_view::npos) {
        element.SetTo(kOpenTag.data());
        fEnded = true;
        return true;
    }
    const size_t end = close + kCloseTag.size();
    fBefore.append(fText.substr(fRest, open - fRest));
    element.SetTo(fText.data() + open, static_cast<int32>(end - open));
    fRest = end;
    return true;
}
