#pragma once

#include "core/MemoryStream.h"
#include "document/PSDocument.h"
#include "drawing/Drawing.h"
#include "image/PSImageKey.h"
#include "image/PSImageResourceWriter.h"
#include "support/TestDocument.h"

#include <map>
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

// The resource text of `images` in any encoding, also those that a document's own end does not
// use: each image under the key that drawImage(image, ..., 0) registers it by, in key order, as
// a document writes them.
inline std::string arrayResources(Drawing::PS::ImageEncodeType encodeType,
                                  const std::vector<SmartPtr<Drawing::Image>>& images)
{
    std::map<Core::String, SmartPtr<Drawing::Image>, Core::StringLess> byKey;
    for (const SmartPtr<Drawing::Image>& image : images)
        byKey.emplace(Drawing::PS::PSImageKey::of(*image, 0), image);
    SmartPtr<Core::IO::MemoryStream> stream(new Core::IO::MemoryStream);
    Drawing::PS::PSImageResourceWriter writer(stream, encodeType);
    writer.writeProcedures();
    for (const auto& [key, image] : byKey)
        writer.write(key, image);
    return std::string(stream->data().begin(), stream->data().end());
}

} // namespace kvpsImageTest
