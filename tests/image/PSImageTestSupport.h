#pragma once

#include "core/MemoryStream.h"
#include "document/PSDocument.h"
#include "drawing/Drawing.h"
#include "image/PSImageKey.h"
#include "support/TestDocument.h"

#include <string>
#include <vector>

namespace kvpsImageTest {

inline SmartPtr<Drawing::Image> rasterImage(int width, int height, SmartPtr<Drawing::ColorSpace> space,
                                            std::vector<uint8_t> pixels, std::vector<uint8_t> alpha = {},
                                            const char* identifier = "image")
{
    return Core::make<Drawing::RasterImage>(width, height, std::move(space), std::move(pixels), std::move(alpha),
                                            Core::String(identifier));
}

inline SmartPtr<Drawing::ColorSpace> paletteOf(std::vector<SmartPtr<Drawing::Color>> colors)
{
    return Core::make<Drawing::IndexedColorSpace>(Core::Vector<SmartPtr<Drawing::Color>>(std::move(colors)));
}

inline std::string keyOf(const SmartPtr<Drawing::Image>& image, int index = 0)
{
    return Drawing::PS::PSImageKey::of(*image, index).toUTF8();
}

using kvpsTest::occurrences;

// A document that hands out its image resource writers' text, for the encodings that the
// document's own end does not use.
class ImageResourceDocument : public Drawing::PS::PSDocument {
public:
    ImageResourceDocument(Core::IO::Stream* output, const Drawing::PS::PSSettings& settings)
        : PSDocument(output, settings)
    {
    }

    std::string arrayResources(int encodeType)
    {
        SmartPtr<Core::IO::MemoryStream> stream(new Core::IO::MemoryStream);
        writeImageResource(encodeType, stream);
        return std::string(stream->data().begin(), stream->data().end());
    }
    std::string reusableStreamResources(int encodeType)
    {
        const SmartPtr<Core::IO::Stream> previous = getDocStm();
        SmartPtr<Core::IO::MemoryStream> stream(new Core::IO::MemoryStream);
        setMergedOutputStream(stream);
        try {
            writeImageResourceLevel3(encodeType);
        } catch (...) {
            setMergedOutputStream(previous);
            throw;
        }
        setMergedOutputStream(previous);
        return std::string(stream->data().begin(), stream->data().end());
    }
};

} // namespace kvpsImageTest
