/*
 * Fills a MemoryHost's source fields for a server on 127.0.0.1. SetServer writes the fields both
 * kinds share, and each public function adds its own markers. Fields not named here keep what the
 * host had.
 */
#include "TestSources.h"

#include "library/SourceFields.h"

namespace {

void SetServer(MemoryHost& host, const char* name, int port, const std::string& open) {
    host.fields[SourceField::NAME] = name;
    host.fields[SourceField::TYPE] = "remote";
    host.fields[SourceField::LOCATION] = "127.0.0.1";
    host.fields[SourceField::PORT] = std::to_string(port).c_str();
    host.fields[SourceField::OPEN] = open.c_str();
}

} // namespace

void SetDictSource(MemoryHost& host, int port, const std::string& database) {
    // For the database "jargon" the request is DEFINE jargon "$word" and then QUIT, each ended by
    // a carriage return and line feed. $word is stored literally.
    SetServer(host, "Test", port, "DEFINE " + database + " \"$word\"\r\nQUIT\r\n");
    host.fields[SourceField::HTTP] = "no";
    host.fields[SourceField::LIST_START] = "150 ";
    // The leading line feed ties the match to the start of a line, so "250 " inside a definition
    // does not end the list.
    host.fields[SourceField::LIST_END] = "\n250 ";
    host.fields[SourceField::ITEM_START] = "151 ";
    host.fields[SourceField::ITEM_END] = "\r\n.\r";
    host.fields[SourceField::NO_RESULTS] = "552 ";
}

void SetWebSource(MemoryHost& host, int port, const std::string& open) {
    SetServer(host, "Web", port, open);
    host.fields[SourceField::HTTP] = "yes";
    host.fields[SourceField::LIST_START] = "<ol>";
    host.fields[SourceField::LIST_END] = "</ol>";
    host.fields[SourceField::ITEM_START] = "<li>";
    host.fields[SourceField::ITEM_END] = "</li>";
    host.fields[SourceField::LINK_START] = "<a href=\"$wild\">";
    host.fields[SourceField::LINK_END] = "</a>";
    host.fields[SourceField::NO_RESULTS] = "No entry found for $word";
}
