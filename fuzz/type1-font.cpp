// The Type 1 font file: the plain-text form converted to segmented binary, the segment walker and
// the clear-text header rewrite. Each step takes any bytes or refuses them with a core exception;
// the rewritten header names the document's own font and ends at its eexec.
#include "FuzzInput.h"
#include "FuzzOracle.h"
#include "QuietLog.h"
#include "core/Exception.h"
#include "fonts/PSType1Header.h"
#include "fonts/PSType1Segments.h"
#include "fonts/Type1Segments.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace Drawing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Core::ByteArray bytes = kvpsFuzz::bytesOf(data, size);
    try {
        const Core::ByteArray segmented =
            Fonts::Type1Segments::isType1(bytes) ? Fonts::Type1Segments::toSegmentedBinary(bytes) : bytes;
        const PS::PSType1Segments segments(segmented);
        const std::vector<std::string> names{".notdef", "A", "space", "uni0416"};
        const std::string header = PS::PSType1Header::rewrite(segments.header(), "F1", names);
        if (header.rfind("%%BeginFont:F1\n", 0) != 0 || header.find("/FontName /F1 def\n") == std::string::npos)
            kvpsFuzz::fail("the rewritten header does not name the document's font");
        if (!header.ends_with("currentfile eexec\n"))
            kvpsFuzz::fail("the rewritten header does not end at its eexec");
    } catch (const Core::Exception&) {}
    return 0;
}
