// Helpers of the splitting tests: a host with a source's markers, and the slots made as a
// lookup makes them before it hands its reply over.
#pragma once

#include <string>
#include <vector>

#include "MemoryHost.h"
#include "StdoutCapture.h"
#include "lookup/SourceLookup.h"

struct SplitSource {
    const char* listStart = "<ol>";
    const char* listEnd = "</ol>";
    const char* itemStart = "<li>";
    const char* itemEnd = "</li>";
    const char* referenceStart = "NULL";
    const char* referenceEnd = "NULL";
    const char* http = "no";
    const char* linkStart = "NULL";
    const char* linkEnd = "NULL";
};

inline void SetSource(MemoryHost& host, const SplitSource& source) {
    host.fields[SourceField::LIST_START] = source.listStart;
    host.fields[SourceField::LIST_END] = source.listEnd;
    host.fields[SourceField::ITEM_START] = source.itemStart;
    host.fields[SourceField::ITEM_END] = source.itemEnd;
    host.fields[SourceField::REFERENCE_START] = source.referenceStart;
    host.fields[SourceField::REFERENCE_END] = source.referenceEnd;
    host.fields[SourceField::HTTP] = source.http;
    host.fields[SourceField::LINK_START] = source.linkStart;
    host.fields[SourceField::LINK_END] = source.linkEnd;
}

// One slot per ITEM START in the whole reply, as the lookup counts them.
inline void MakeSlots(MemoryHost& host, const BString& reply) {
    const int32 count = SourceLookup::CountOccurrences(reply, host.fields[SourceField::ITEM_START]);
    host.searchState = SEARCH_RUNNING;
    host.lastDefinition = count - 1;
    host.definitions.assign(size_t(count), BString());
}

// What a split left: its result, the slots in use, the window's changes and the diagnostic
// lines.
struct SplitRun {
    int32 result;
    int32 lastDefinition;
    std::vector<std::string> slots;
    std::vector<std::string> events;
    std::string printed;

    bool operator==(const SplitRun&) const = default;
};

// Splits reply with split, on a host with the source's markers and word.
template <typename Split>
SplitRun RunSplit(const SplitSource& source, const char* word, const BString& reply, Split split) {
    MemoryHost host;
    SetSource(host, source);
    host.word = word;
    MakeSlots(host, reply);
    SplitRun run;
    run.printed = PrintedBy([&] { run.result = split(host, reply); });
    run.lastDefinition = host.lastDefinition;
    run.slots = host.UsedDefinitions();
    run.events = host.Events();
    return run;
}
