#pragma once

#include "ConverterOptions.h"
#include "DeviceBox.h"
#include "PopplerHeaders.h"

#include "core/SmartPtr.h"

#include <memory>
#include <optional>

class SplashOutputDev;

namespace Drawing {
class Image;
}

namespace Pdf2Ps {

// A part of a page as the PDF's own renderer paints it, every object on the page included.
struct RegionRaster {
    SmartPtr<Drawing::Image> image;
    // Where the pixels go in device space: whole pixels at the raster's resolution.
    DeviceBox placement;
};

// Renders regions of pages at the -r resolution, without anti-aliasing. It reads the document
// through a PDFDoc of its own, opened on first use, so that a render may run while the
// converter's interpreter is in the middle of the same page.
class RegionRasterizer {
public:
    explicit RegionRasterizer(const ConverterOptions& options);
    ~RegionRasterizer();
    RegionRasterizer(const RegionRasterizer&) = delete;
    RegionRasterizer& operator=(const RegionRasterizer&) = delete;

    // The part of page `pageNumber` under `box`; none when the box holds no pixel or the
    // document cannot be read again. `identifier` names the image resource.
    std::optional<RegionRaster> render(int pageNumber, const DeviceBox& box, const std::string& identifier);

private:
    bool open();

    const ConverterOptions& options;
    std::unique_ptr<PDFDoc> document;
    std::unique_ptr<SplashOutputDev> renderer;
};

} // namespace Pdf2Ps
