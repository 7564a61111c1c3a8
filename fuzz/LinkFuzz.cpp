// Any definition and link markers: the link conversion must give what its literal version
// gives, byte for byte.
#include <cstdlib>

#include "LiteralAlgorithms.h"
#include "fuzz/PipelineInput.h"
#include "lookup/LinkConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const BString linkStart = TakeField(input, 32);
    const BString linkEnd = TakeField(input, 16);
    const BString text = TakeRest(input);
    BString fast = text;
    BString literal = text;
    LinkConverter(linkStart, linkEnd).Convert(fast);
    LiteralConvertLinks(literal, linkStart, linkEnd);
    if (fast != literal)
        abort();
    return 0;
}
