// The offline dictionary of these tests: fixtures/sample.txt built with dictfmt and dictzip
// into a folder of the test's own, and a library source that looks words up in it.
#pragma once

#include <string>

#include "MemoryHost.h"
#include "TestSources.h"
#include "library/SourceFields.h"
#include "tests/localdict/TestSupport.h"

// Builds folder/sample (the index and the zipped data); "" on success, else what failed,
// naming the Debian package of a missing tool.
inline std::string BuildSampleDictionary(const std::string& folder) {
    return localdict_test::BuildDatabase(std::string(TEST_FIXTURE_DIR) + "/sample.txt",
                                         folder + "/sample", "", true);
}

// A local source with the DICT markers of the shipped library, reading location.
inline void SetLocalSource(MemoryHost& host, const std::string& location) {
    SetDictSource(host, 0, "sample");
    host.fields[SourceField::TYPE] = "local";
    host.fields[SourceField::LOCATION] = location.c_str();
}
