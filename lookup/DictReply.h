// DictReply: the lines of a DICT server's answer to DEFINE followed by QUIT, written as
// dictd writes them, so that a local lookup and a remote one go through the same source
// markers. The figures in brackets on the 250, 552 and 221 lines are statistics that no
// client reads; they are written in dictd's form with zero counts and times.
#pragma once

#include <string_view>

#include "String.h"
#include "SupportDefs.h"

namespace DictReply {

// "150 n definitions retrieved".
void AppendDefinitionCount(BString* reply, int32 count);
// A 151 line naming the headword, the database and its description, then the text in lines
// ended by CR LF, then the line holding only ".". A line of the text that is only "." is sent
// as ".." so that it cannot end the definition; nothing else is changed (a text stops at a
// NUL byte, as dictd's does).
void AppendDefinition(BString* reply, std::string_view headword, std::string_view database,
                      std::string_view description, std::string_view text);
// The 250 line after the definitions, and the 221 line that answers QUIT.
void AppendEnd(BString* reply, int32 definitions);
// The 552 line of a word not found, and the 221 line.
void AppendNoMatch(BString* reply);

} // namespace DictReply
