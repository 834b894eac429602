// Every byte string is a document of the random-document generator: no sanitizer report, no
// exception, balanced save levels on every page and no NaN in the output.
#include "FuzzOracle.h"
#include "QuietLog.h"
#include "support/RandomDrawing.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const kvpsTest::RandomDrawing::GeneratedDocument document = kvpsTest::RandomDrawing::generate(data, size);
    if (kvpsTest::RandomDrawing::hasNonFiniteNumber(document.bytes))
        kvpsFuzz::fail("a non-finite number reached the output");
    const std::vector<std::string> pages = kvpsTest::RandomDrawing::pageScripts(document.bytes);
    if (pages.size() != document.pageSizes.size())
        kvpsFuzz::fail("the file does not hold every page drawn");
    for (const std::string& page : pages) {
        if (!kvpsTest::RandomDrawing::balancedSaves(page))
            kvpsFuzz::fail("a page whose save levels do not balance");
    }
    return 0;
}
