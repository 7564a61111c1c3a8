// Any reply, word and source markers: splitting the reply into definitions (with the link
// conversion and stripping of an HTTP source) must leave the same definitions, window changes
// and diagnostic lines as the literal version of the splitter.
#include <cstdlib>
#include <string>

#include "LiteralAlgorithms.h"
#include "SplitFixture.h"
#include "fuzz/PipelineInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    std::string markers[8];
    for (std::string& marker : markers)
        marker = TakeField(input, 12).String();
    SplitSource source{markers[0].c_str(),
                       markers[1].c_str(),
                       markers[2].c_str(),
                       markers[3].c_str(),
                       markers[4].c_str(),
                       markers[5].c_str(),
                       input.ConsumeBool() ? "yes" : "no",
                       markers[6].c_str(),
                       markers[7].c_str()};
    const std::string word = TakeText(input, 12).String();
    const BString reply = TakeRest(input);
    // A lookup hands over only replies in which it counted an item.
    if (SourceLookup::CountOccurrences(reply, source.itemStart) == 0)
        return 0;
    const SplitRun fast = RunSplit(source, word.c_str(), reply, [](MemoryHost& host, BString text) {
        return host.SplitDefinitions(text);
    });
    if (!(fast == RunSplit(source, word.c_str(), reply, LiteralSplitDefinitions)))
        abort();
    return 0;
}
