// Any definition: HTML stripping must give what its literal version gives, byte for byte.
#include <cstdlib>

#include "LiteralAlgorithms.h"
#include "fuzz/PipelineInput.h"
#include "lookup/HtmlStripper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const BString text = TakeRest(input);
    BString fast = text;
    BString literal = text;
    HtmlStripper::Strip(fast);
    LiteralStripHtml(literal);
    if (fast != literal)
        abort();
    return 0;
}
