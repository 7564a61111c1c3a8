#include "lookup/HtmlStripper.h"

#include <string>
#include <string_view>

#include "library/SourceFields.h"
#include "lookup/HtmlEntities.h"
#include "lookup/LookupHost.h"

namespace {

struct Entity {
    const char* text;
    const char* replacement;
};

// The order matters: "&amp;lt;" becomes "&lt;" and then "<".
const Entity kEntities[] = {
    {"&quot;", "\""},       {"&amp;", "&"},        {"&#145;", "'"},         {"&#146;", "'"},
    {"&#38;", "&"},         {"&gt;", ">"},         {"&lt;", "<"},           {"&nbsp;", " "},
    {"&copy;", "\xC2\xA9"}, {"&reg;", "\xC2\xAE"}, {"&#174;", "\xC2\xAE"},  {"&#183;", "\xC2\xB7"},
    {"&#147;", "\""},       {"&#148;", "\""},      {"&iexcl;", "\xC2\xA1"},
};

} // namespace

void HtmlStripper::StripDefinition(LookupHost& host, int32 index) {
    if (index < 0 || index >= int32(host.definitions.size()))
        return;
    if (host.definitions[index] == "")
        return;
    host.ConvertLinks(index);
    Strip(host.definitions[index]);
    // Web pages write accented letters and signs as entities of every kind.
    BString fields[SourceField::COUNT];
    host.GetSourceFields(fields);
    if (fields[SourceField::TYPE].ICompare("web") == 0)
        HtmlEntities::Decode(host.definitions[index]);
}

void HtmlStripper::Strip(BString& text) {
    text.IReplaceAll("<BR>", "\n");
    text.IReplaceAll("<LI>", "\n  ");
    RemoveTags(text);
    DecodeEntities(text);
}

// Deleting the first tag and searching again from the start keeps the text before it free of
// "<", so the tags go one after another from left to right: one pass gives the same text.
void HtmlStripper::RemoveTags(BString& text) {
    const std::string_view in = text.View();
    std::string out;
    out.reserve(in.size());
    size_t from = 0;
    bool unterminated = false;
    while (from < in.size()) {
        const size_t open = in.find('<', from);
        if (open == std::string_view::npos)
            break;
        const size_t close = in.find('>', open);
        if (close == std::string_view::npos) {
            unterminated = true;
            break;
        }
        out.append(in, from, open - from);
        from = close + 1;
    }
    out.append(in, from, std::string_view::npos);
    if (!unterminated) {
        const size_t stray = out.find('>');
        if (stray != std::string::npos)
            out.erase(0, stray + 1);
    }
    text.SetTo(out.c_str(), int32(out.size()));
}

void HtmlStripper::DecodeEntities(BString& text) {
    for (const Entity& entity : kEntities)
        text.IReplaceAll(entity.text, entity.replacement);
}
