#include "lookup/LocalDictionary.h"

#include <algorithm>

#include "lookup/DictNearWords.h"
#include "lookup/DictReply.h"
#include "lookup/LookupLimits.h"

namespace {

const char kNotFound[] = "Dictionary not found";
const char kDamaged[] = "Dictionary is damaged";
constexpr size_t kMaxSimilarWords = 20;
constexpr size_t kLineWidth = 72;
constexpr std::string_view kIndent = "    ";

// dictd's reading of a 00-database-short text: the first line, or the second when the first
// is the entry's own headword; leading blanks are dropped.
std::string_view ShortName(std::string_view text) {
    if (text.starts_with("00-database") || text.starts_with("00database")) {
        size_t lineEnd = text.find('\n');
        text = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
    }
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    text = text.substr(start);
    return text.substr(0, text.find('\n'));
}

} // namespace

status_t LocalDictionary::SetTo(const char* location, BString* errorText) {
    BString path(location);
    if (path.IsEmpty()) {
        *errorText = kNotFound;
        return B_ENTRY_NOT_FOUND;
    }
    int32 slash = path.FindLast('/');
    fName.SetTo(path.String() + slash + 1);
    path << ".index";
    status_t status = fIndex.SetTo(path.String());
    if (status == B_ENTRY_NOT_FOUND) {
        *errorText = kNotFound;
        return status;
    }
    // From here on something of the database is there, so whatever is wrong is damage.
    if (status == B_OK)
        status = fData.SetTo(location);
    if (status == B_OK && fIndex.DataEnd() > fData.Size())
        status = B_BAD_DATA;
    if (status == B_OK)
        status = ReadDescription();
    if (status != B_OK) {
        *errorText = kDamaged;
        return B_BAD_DATA;
    }
    return B_OK;
}

status_t LocalDictionary::ReadDescription() {
    std::pair<size_t, size_t> range = fIndex.Find(fIndex.Rules().Key("00-database-short"));
    if (range.first == range.second) {
        fDescription = fName;
        return B_OK;
    }
    if (fIndex.Length(range.first) > uint64(kReplyLimit))
        return B_BAD_DATA;
    std::string text;
    status_t status = fData.Read(fIndex.Offset(range.first), fIndex.Length(range.first), &text);
    if (status != B_OK)
        return B_BAD_DATA;
    std::string_view name = ShortName(text);
    fDescription.SetTo(name.data(), name.size());
    return B_OK;
}

status_t LocalDictionary::BuildDefineReply(const char* word, BString* reply, BString* message) {
    // A DEFINE command ends at the line end, so the word cannot hold one.
    BString cleanWord(word);
    cleanWord.RemoveAll("\r");
    cleanWord.RemoveAll("\n");
    reply->SetTo("");
    message->SetTo("");

    std::string key = fIndex.Rules().Key(cleanWord.View());
    // Like dictd, a word with nothing that counts matches nothing.
    std::pair<size_t, size_t> range =
        key.empty() ? std::pair<size_t, size_t>(0, 0) : fIndex.Find(key);
    if (range.first < range.second) {
        if (AppendDefinitions(range.first, range.second, reply) == B_OK)
            return B_OK;
        reply->SetTo("");
        message->SetTo(kDamaged);
        return B_BAD_DATA;
    }
    std::vector<size_t> similar = FindNearWords(fIndex, key, kMaxSimilarWords);
    if (similar.empty()) {
        DictReply::AppendNoMatch(reply);
        return B_OK;
    }
    AppendSimilarWords(cleanWord, similar, reply);
    *message << "No exact match for '" << cleanWord << "'; similar words shown";
    return B_OK;
}

// A reply holds no more than a server's reply may: an entry that would take it past the limit
// is refused from its index line, before any of its text is read or inflated.
status_t LocalDictionary::AppendDefinitions(size_t first, size_t last, BString* reply) {
    DictReply::AppendDefinitionCount(reply, last - first);
    std::string text;
    for (size_t i = first; i < last; i++) {
        const uint64 room = uint64(kReplyLimit) - std::min<uint64>(reply->Length(), kReplyLimit);
        if (fIndex.Length(i) + fIndex.Headword(i).size() > room)
            return B_BAD_DATA;
        if (fData.Read(fIndex.Offset(i), fIndex.Length(i), &text) != B_OK)
            return B_BAD_DATA;
        DictReply::AppendDefinition(reply, fIndex.Headword(i), fName.View(), fDescription.View(),
                                    text);
    }
    DictReply::AppendEnd(reply, last - first);
    return B_OK;
}

// One definition headed by the word, listing the headwords as links, wrapped as dictd's
// databases wrap their cross-references.
void LocalDictionary::AppendSimilarWords(const BString& word, const std::vector<size_t>& entries,
                                         BString* reply) const {
    std::string text(word.String());
    text.append("\n").append(kIndent).append("No exact match. Similar words:\n");
    std::string line;
    for (size_t i = 0; i < entries.size(); i++) {
        std::string link = "{" + std::string(fIndex.Headword(entries[i])) + "}";
        if (i + 1 < entries.size())
            link += ",";
        if (!line.empty() && kIndent.size() + line.size() + 1 + link.size() > kLineWidth) {
            text.append(kIndent).append(line).append("\n");
            line.clear();
        }
        if (!line.empty())
            line += ' ';
        line += link;
    }
    text.append(kIndent).append(line).append("\n");
    DictReply::AppendDefinitionCount(reply, 1);
    DictReply::AppendDefinition(reply, word.View(), fName.View(), fDescription.View(), text);
    DictReply::AppendEnd(reply, 1);
}
