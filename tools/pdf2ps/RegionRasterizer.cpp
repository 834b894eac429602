/*
 * Renders a box of a page into an RGB image with poppler's Splash renderer. The document and
 * renderer are created by the first render and kept for later ones. Each render converts the box
 * from points to whole pixels, draws that slice under a deadline and copies the pixels into an
 * image with its place on the page. The deadline comes from a time budget shared by successive
 * renders of one page, and both the renderer and poppler's abort check consult it through
 * timeIsUp.
 */
#include "RegionRasterizer.h"

#include "drawing/ColorSpace.h"
#include "drawing/RasterImage.h"

#include <poppler/SplashOutputDev.h>
#include <poppler/splash/SplashBitmap.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace Pdf2Ps {

// Once the time is spent, the renderer paints nothing more. poppler asks whether to stop only
// between operators of a content stream, and not at all between the tiles of a pattern it draws
// tile by tile, where each tile's operators would still paint.
class RegionRasterizer::TimedRenderer final : public SplashOutputDev {
public:
    TimedRenderer(SplashColorPtr paper, const RegionRasterizer& owner)
        : SplashOutputDev(splashModeRGB8, 1, false, paper), owner(owner)
    {}

    void stroke(GfxState* state) override
    {
        if (!owner.timeIsUp())
            SplashOutputDev::stroke(state);
    }
    void fill(GfxState* state) override
    {
        if (!owner.timeIsUp())
            SplashOutputDev::fill(state);
    }
    void eoFill(GfxState* state) override
    {
        if (!owner.timeIsUp())
            SplashOutputDev::eoFill(state);
    }
    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                  CharCode code, int nBytes, const Unicode* u, int uLen) override
    {
        if (!owner.timeIsUp())
            SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
    }
    // Done, as far as poppler knows: it does not go on to draw the cell tile by tile.
    bool tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* catalog, GfxTilingPattern* pattern, const double* matrix,
                           int x0, int y0, int x1, int y1, double xStep, double yStep) override
    {
        // When time remains the base class's answer is passed on, and a false there makes poppler
        // draw the tiles itself.
        return owner.timeIsUp()
               || SplashOutputDev::tilingPatternFill(state, gfx, catalog, pattern, matrix, x0, y0, x1, y1, xStep,
                                                     yStep);
    }

private:
    // Holds the deadline. The rasterizer owns this renderer, so the reference stays valid.
    const RegionRasterizer& owner;
};

RegionRasterizer::RegionRasterizer(const ConverterOptions& options, DocumentOpener openDocument)
    : options(options), openDocument(std::move(openDocument))
{}

RegionRasterizer::~RegionRasterizer() = default;

void RegionRasterizer::openOnFirstUse()
{
    // The renderer is created after the document, so if opening throws it is still null and the
    // next render tries again.
    if (renderer)
        return;
    document = openDocument();
    SplashColor paper;
    paper[0] = paper[1] = paper[2] = 255;
    renderer = std::make_unique<TimedRenderer>(paper, *this);
    renderer->setVectorAntialias(false);
    renderer->setFontAntialias(false);
    // Prepares the renderer's fonts for this document and has to precede the first page.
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
    // The box lies in the page as displayed, so a quarter turn either way exchanges the page's
    // width and height.
    const bool turned = page->getRotate() % 180 != 0;
    const PDFRectangle* pageBox = options.noCrop ? page->getMediaBox() : page->getCropBox();
    const double pageWidth = turned ? pageBox->y2 - pageBox->y1 : pageBox->x2 - pageBox->x1;
    const double pageHeight = turned ? pageBox->x2 - pageBox->x1 : pageBox->y2 - pageBox->y1;
    // Rounded outwards so that no part of the box is lost: at 144 dpi the scale is 2, and x from
    // 10.1 to 20.1 becomes pixels 20 to 41.
    const DeviceBox pixels =
        DeviceBox{std::floor(box.xMin * scale), std::floor(box.yMin * scale), std::ceil(box.xMax * scale),
                  std::ceil(box.yMax * scale)}
            .intersection({0, 0, std::ceil(std::abs(pageWidth) * scale), std::ceil(std::abs(pageHeight) * scale)});
    if (pixels.isEmpty())
        return std::nullopt;
    const int x = static_cast<int>(pixels.xMin);
    const int y = static_cast<int>(pixels.yMin);
    // The allowance is renewed only when the page number changes. If a page has 10 seconds and its
    // first render takes 4, the next one has 6.
    if (pageNumber != budgetPage) {
        budgetPage = pageNumber;
        budgetLeft = std::chrono::seconds(options.rasterSeconds);
    }
    // The clock starts after the document has been opened, so opening it costs the page nothing.
    const auto start = std::chrono::steady_clock::now();
    deadline = start + budgetLeft;
    // Must be cleared before drawing: timeIsUp answers true for as long as it is set, and the new
    // render would paint nothing.
    cutShort = false;
    document->displayPageSlice(renderer.get(), pageNumber, options.rasterDpi, options.rasterDpi, 0, options.noCrop,
                               true, true, x, y, static_cast<int>(pixels.xMax) - x, static_cast<int>(pixels.yMax) - y,
                               &RegionRasterizer::pastDeadline, this);
    // A render can overrun its deadline between two checks, so the rest is held at zero. With
    // nothing left the next deadline equals its start, and the first check already stops the
    // painting.
    budgetLeft =
        std::max(std::chrono::steady_clock::duration::zero(), budgetLeft - (std::chrono::steady_clock::now() - start));
    SplashBitmap* bitmap = renderer->getBitmap();
    // The copy below takes three bytes a pixel, which holds only for this mode.
    if (!bitmap || bitmap->getWidth() < 1 || bitmap->getHeight() < 1 || bitmap->getMode() != splashModeRGB8)
        return std::nullopt;
    const int width = bitmap->getWidth();
    const int height = bitmap->getHeight();
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> samples(rowBytes * static_cast<size_t>(height));
    const SplashColorConstPtr data = bitmap->getDataPtr();
    // Copied row by row because the bitmap's row size need not equal width times 3. The offset is
    // signed, so a negative row size works too.
    for (int row = 0; row < height; ++row)
        std::memcpy(samples.data() + rowBytes * static_cast<size_t>(row),
                    data + static_cast<ptrdiff_t>(row) * bitmap->getRowSize(), rowBytes);
    RegionRaster raster;
    raster.image = Core::make<Drawing::RasterImage>(width, height, Drawing::ColorSpace::rgb(), std::move(samples),
                                                    Core::String(identifier));
    // Back to points from the whole pixels, not from the box asked for: pixels 20 to 41 at scale 2
    // go from 10 to 20.5.
    raster.placement = {x / scale, y / scale, (x + width) / scale, (y + height) / scale};
    raster.cutShort = cutShort;
    return raster;
}

bool RegionRasterizer::timeIsUp() const
{
    // Once the time is up the answer stays true for the rest of this render, without asking the
    // clock again.
    if (cutShort)
        return true;
    cutShort = std::chrono::steady_clock::now() >= deadline;
    return cutShort;
}

// Static because poppler takes a plain function pointer; the argument is the this pointer given to
// displayPageSlice.
bool RegionRasterizer::pastDeadline(void* rasterizer)
{
    return static_cast<const RegionRasterizer*>(rasterizer)->timeIsUp();
}

} // namespace Pdf2Ps
