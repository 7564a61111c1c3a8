/*
 * Builds the reply as text appended to a caller's BString. A reply with results is
 * AppendDefinitionCount, one AppendDefinition for each result, then AppendEnd; AppendNoMatch is a
 * whole reply by itself. Both endings already contain the 221 line, so nothing may follow them.
 */
#include "lookup/DictReply.h"

namespace {

// Begins in mid-line: the caller has just written the first count, as in "[d/m/c = 2".
const char kFigures[] = "/0/0; 0.000r 0.000u 0.000s]\r\n";
const char kBye[] = "221 bye [d/m/c = 0/0/0; 0.000r 0.000u 0.000s]\r\n";

void AppendView(BString* reply, std::string_view text) {
    reply->Append(text.data(), text.size());
}

// The headword is a quoted DICT string: quotes and backslashes are escaped.
void AppendQuoted(BString* reply, std::string_view text) {
    *reply << '"';
    for (char c : text) {
        if (c == '"' || c == '\\')
            *reply << '\\';
        *reply << c;
    }
    *reply << '"';
}

void AppendText(BString* reply, std::string_view text) {
    text = text.substr(0, text.find('\0'));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Without a further line feed end is npos, and substr cuts the huge length at the end of
        // the text.
        std::string_view line = text.substr(start, end - start);
        AppendView(reply, line == "." ? ".." : line);
        *reply << "\r\n";
        if (end == std::string_view::npos)
            break;
        // After a final line feed start equals the size, so no empty line is added.
        start = end + 1;
    }
}

} // namespace

namespace DictReply {

void AppendDefinitionCount(BString* reply, int32 count) {
    *reply << "150 " << count << " definitions retrieved\r\n";
}

void AppendDefinition(BString* reply, std::string_view headword, std::string_view database,
                      std::string_view description, std::string_view text) {
    *reply << "151 ";
    AppendQuoted(reply, headword);
    *reply << ' ';
    AppendView(reply, database);
    // dictd writes the description as it stands, quotes and all.
    *reply << " \"";
    AppendView(reply, description);
    *reply << "\"\r\n";
    AppendText(reply, text);
    *reply << ".\r\n";
}

void AppendEnd(BString* reply, int32 definitions) {
    *reply << "250 ok [d/m/c = " << definitions << kFigures << kBye;
}

void AppendNoMatch(BString* reply) {
    *reply << "552 no match [d/m/c = 0" << kFigures << kBye;
}

} // namespace DictReply
