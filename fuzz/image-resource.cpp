// Image resources of every kind with arbitrary sizes and buffer lengths: each drawing call is
// refused with a core exception or drawn, and the document ends as a whole file.
#include "FuzzOracle.h"
#include "QuietLog.h"
#include "kvps.h"
#include "support/RandomDrawing.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

SmartPtr<ColorSpace> spaceOf(uint8_t choice)
{
    switch (choice % 5) {
    case 0:
        return ColorSpace::gray();
    case 1:
        return ColorSpace::rgb();
    case 2:
        return ColorSpace::cmyk();
    case 3:
        return ColorSpace::oneBit();
    default:
        return nullptr;
    }
}

} // namespace

// Input: level, kind, width, height, alpha length, then the samples.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const int width = data[2] % 40;
    const int height = data[3] % 40;
    const size_t alphaBytes = std::min<size_t>(data[4] * 8u, size - 5);
    std::vector<uint8_t> alpha(data + 5, data + 5 + alphaBytes);
    std::vector<uint8_t> samples(data + 5 + alphaBytes, data + size);
    PSSettings settings;
    settings.languageLevel = data[0] & 1 ? 3 : 2;
    SmartPtr<Core::IO::MemoryStream> output(new Core::IO::MemoryStream);
    SmartPtr<PSDocument> document(new PSDocument(output.get(), settings));
    document->startPage(SizeF(100, 100));
    const SmartPtr<Image> image(
        new RasterImage(width, height, spaceOf(data[1]), samples, alpha, Core::String("fuzzed")));
    try {
        document->drawImage(image, 1, 2, 0, 0, data[1] >> 4);
    } catch (const Core::Exception&) {}
    document->endPage();
    document->endDocument();
    const auto& bytes = output->data();
    if (kvpsTest::RandomDrawing::hasNonFiniteNumber(std::string(bytes.begin(), bytes.end())))
        kvpsFuzz::fail("a non-finite number reached the output");
    return 0;
}
