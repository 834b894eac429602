#include "RegionRasterizer.h"

#include "drawing/ColorSpace.h"
#include "drawing/RasterImage.h"

#include <poppler/SplashOutputDev.h>
#include <poppler/splash/SplashBitmap.h>

#include <cmath>
#include <cstring>
#include <utility>

namespace Pdf2Ps {

RegionRasterizer::RegionRasterizer(const ConverterOptions& options, DocumentOpener openDocument)
    : options(options), openDocument(std::move(openDocument))
{}

RegionRasterizer::~RegionRasterizer() = default;

void RegionRasterizer::openOnFirstUse()
{
    if (renderer)
        return;
    document = openDocument();
    SplashColor paper;
    paper[0] = paper[1] = paper[2] = 255;
    renderer = std::make_unique<SplashOutputDev>(splashModeRGB8, 1, false, paper);
    renderer->setVectorAntialias(false);
    renderer->setFontAntialias(false);
    renderer->startDoc(document.get());
}

std::optional<RegionRaster> RegionRasterizer::render(int pageNumber, const DeviceBox& box,
                                                     const std::string& identifier)
{
    if (box.isEmpty())
        return std::nullopt;
    openOnFirstUse();
    const double scale = options.rasterDpi / 72.0;
    // Whole pixels covering the box, within the page's pixels (slices are in those).
    Page* page = document->getPage(pageNumber);
    if (!page)
        return std::nullopt;
    const bool turned = page->getRotate() % 180 != 0;
    const PDFRectangle* pageBox = options.noCrop ? page->getMediaBox() : page->getCropBox();
    const double pageWidth = turned ? pageBox->y2 - pageBox->y1 : pageBox->x2 - pageBox->x1;
    const double pageHeight = turned ? pageBox->x2 - pageBox->x1 : pageBox->y2 - pageBox->y1;
    const DeviceBox pixels =
        DeviceBox{std::floor(box.xMin * scale), std::floor(box.yMin * scale), std::ceil(box.xMax * scale),
                  std::ceil(box.yMax * scale)}
            .intersection({0, 0, std::ceil(std::abs(pageWidth) * scale), std::ceil(std::abs(pageHeight) * scale)});
    if (pixels.isEmpty())
        return std::nullopt;
    const int x = static_cast<int>(pixels.xMin);
    const int y = static_cast<int>(pixels.yMin);
    document->displayPageSlice(renderer.get(), pageNumber, options.rasterDpi, options.rasterDpi, 0, options.noCrop,
                               true, true, x, y, static_cast<int>(pixels.xMax) - x, static_cast<int>(pixels.yMax) - y);
    SplashBitmap* bitmap = renderer->getBitmap();
    if (!bitmap || bitmap->getWidth() < 1 || bitmap->getHeight() < 1 || bitmap->getMode() != splashModeRGB8)
        return std::nullopt;
    const int width = bitmap->getWidth();
    const int height = bitmap->getHeight();
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> samples(rowBytes * static_cast<size_t>(height));
    const SplashColorConstPtr data = bitmap->getDataPtr();
    for (int row = 0; row < height; ++row)
        std::memcpy(samples.data() + rowBytes * static_cast<size_t>(row),
                    data + static_cast<ptrdiff_t>(row) * bitmap->getRowSize(), rowBytes);
    RegionRaster raster;
    raster.image = Core::make<Drawing::RasterImage>(width, height, Drawing::ColorSpace::rgb(), std::move(samples),
                                                    Core::String(identifier));
    raster.placement = {x / scale, y / scale, (x + width) / scale, (y + height) / scale};
    return raster;
}

} // namespace Pdf2Ps
