// Any reply, word and source markers: splitting the reply into definitions (with the link
// conversion and stripping of an HTTP source) must leave the same definitions, window changes
// and diagnostic lines as the literal version of the splitter.
#include <cstdlib>
#include <string>
#include <vector>

#include "LiteralAlgorithms.h"
#include "MemoryHost.h"
#include "StdoutCapture.h"
#include "fuzz/PipelineInput.h"
#include "lookup/RemoteLookup.h"

namespace {

struct Source {
    BString fields[SourceField::COUNT];
    BString word;
};

struct SplitRun {
    int32 result;
    int32 lastDefinition;
    std::vector<std::string> slots;
    std::vector<std::string> events;
    std::string printed;

    bool operator==(const SplitRun&) const = default;
};

template <typename Split>
SplitRun RunSplit(const Source& source, const BString& reply, Split split) {
    MemoryHost host;
    for (int32 i = 0; i < SourceField::COUNT; i++)
        host.fields[i] = source.fields[i];
    host.word = source.word;
    // The slots as the lookup makes them before it hands the reply over.
    const int32 count =
        RemoteLookup::CountOccurrences(reply, source.fields[SourceField::ITEM_START]);
    host.searchState = 1;
    host.lastDefinition = count - 1;
    host.definitions.assign(size_t(count), BString());
    SplitRun run;
    run.printed = PrintedBy([&] { run.result = split(host, reply); });
    run.lastDefinition = host.lastDefinition;
    run.slots = host.UsedDefinitions();
    run.events = host.Events();
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    Source source;
    for (int32 field : {SourceField::LIST_START, SourceField::LIST_END, SourceField::ITEM_START,
                        SourceField::ITEM_END, SourceField::REFERENCE_START,
                        SourceField::REFERENCE_END, SourceField::LINK_START, SourceField::LINK_END})
        source.fields[field] = TakeField(input, 12);
    source.fields[SourceField::HTTP] = input.ConsumeBool() ? "yes" : "no";
    source.word = TakeText(input, 12);
    const BString reply = TakeRest(input);
    // A lookup hands over only replies in which it counted an item.
    if (RemoteLookup::CountOccurrences(reply, source.fields[SourceField::ITEM_START]) == 0)
        return 0;
    const SplitRun fast = RunSplit(
        source, reply, [](MemoryHost& host, BString text) { return host.SplitDefinitions(text); });
    const SplitRun literal = RunSplit(source, reply, LiteralSplitDefinitions);
    if (!(fast == literal))
        abort();
    return 0;
}
