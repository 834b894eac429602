#pragma once

#include "ConverterOptions.h"
#include "DeviceBox.h"
#include "PopplerHeaders.h"

#include "core/SmartPtr.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace Drawing {
class Image;
}

namespace Pdf2Ps {

// A part of a page as the PDF's own renderer paints it, every object on the page included.
struct RegionRaster {
    SmartPtr<Drawing::Image> image;
    // Where the pixels go in device space: whole pixels at the raster's resolution.
    DeviceBox placement;
    // The page's time for renders ran out before the renderer finished: part of the region is
    // missing.
    mutable bool cutShort = false;
};

// Renders regions of pages at the -r resolution, without anti-aliasing. It reads the document
// through a PDFDoc of its own, opened on first use, so that a render may run while the
// converter's interpreter is in the middle of the same page: the two share no parser, cache or
// page object.
class RegionRasterizer {
public:
    using DocumentOpener = std::function<std::unique_ptr<PDFDoc>()>;
    // `openDocument` opens the document again, as the options say.
    RegionRasterizer(const ConverterOptions& options, DocumentOpener openDocument);
    ~RegionRasterizer();
    RegionRasterizer(const RegionRasterizer&) = delete;
    RegionRasterizer& operator=(const RegionRasterizer&) = delete;

    // The part of page `pageNumber` under `box`; none when the box holds no pixel of the page.
    // `identifier` names the image resource.
    std::optional<RegionRaster> render(int pageNumber, const DeviceBox& box, const std::string& identifier);

private:
    void openOnFirstUse();
    class TimedRenderer;
    // Whether the page's time for renders is spent (noted in cutShort).
    bool timeIsUp() const;
    // poppler's abort check.
    static bool pastDeadline(void* rasterizer);

    const ConverterOptions& options;
    DocumentOpener openDocument;
    std::unique_ptr<PDFDoc> document;
    std::unique_ptr<TimedRenderer> renderer;
    // The renders of one page share a time allowance: poppler's renderer draws a tiling
    // pattern it cannot tile as one form a tile, which a hostile file makes take minutes.
    int budgetPage = 0;
    std::chrono::steady_clock::duration budgetLeft{};
    std::chrono::steady_clock::time_point deadline{};
    mutable bool cutShort = false;
};

} // namespace Pdf2Ps
