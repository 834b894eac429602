#pragma once

#include "CjkFontSubstitute.h"
#include "DeviceBox.h"
#include "PaintedCells.h"
#include "PendingRegion.h"
#include "PopplerHeaders.h"

#include "core/Exception.h"
#include "core/SmartPtr.h"
#include "core/String.h"
#include "drawing/Geometry.h"
#include "drawing/Matrix.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Drawing {
class Brush;
class Color;
class Font;
class Image;
class IOutputContext;
class Path;
class Stroke;
} // namespace Drawing

namespace Pdf2Ps {

class PdfFontPrograms;
struct PdfFontProgram;
class PageLayout;
class RegionRasterizer;
struct RegionRaster;
class Warnings;

// A poppler output device that draws every page through Drawing::IOutputContext. Device space
// is the page's space (72 dpi, top left, y down), so poppler's CTM is the drawing transform;
// the page layout may place that page on a sheet of another size.
//
// What falls back here, each at one named place: text that no font program can draw by glyph
// (drawSubstituteText), and compositing (drawsNow): translucency over blank paper is flattened
// over white, other compositing is left to a raster of its region, rendered before the next
// object that overlaps it. Glyph runs, even-odd clips, stencil masks, line joins and spot tints
// go to the library as they are.
class DrawingOutputDev : public OutputDev {
public:
    // `document` is where pattern cells find their content; `fonts` holds the programs handed
    // over to the library that `target` draws into. `rasterizer` renders regions of the page;
    // null for a pattern cell, which is no part of a page: compositing there is drawn as Normal.
    DrawingOutputDev(SmartPtr<Drawing::IOutputContext> target, PDFDoc& document, PageLayout& layout,
                     PdfFontPrograms& fonts, Warnings& warnings, RegionRasterizer* rasterizer = nullptr);
    ~DrawingOutputDev() override;

    bool upsideDown() override { return true; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return true; }
    // Axial and concentric radial shadings are the library's gradients; function-based and mesh
    // shadings, and focal radial ones whose circles nest, are rasters of their area (in a
    // pattern cell, poppler's approximation of them, and circles).
    bool useShadedFills(int type) override
    {
        return type == 2 || type == 3 || (rasterizer && (type == 1 || (type >= 4 && type <= 7)));
    }
    bool useTilingPatternFill() override { return true; }
    bool useDrawForm() override { return false; }

    void startPage(int pageNumber, GfxState* state, XRef* xref) override;
    void endPage() override;
    void saveState(GfxState* state) override;
    void restoreState(GfxState* state) override;

    void stroke(GfxState* state) override;
    void fill(GfxState* state) override;
    void eoFill(GfxState* state) override;
    void clip(GfxState* state) override;
    void eoClip(GfxState* state) override;
    void clipToStrokePath(GfxState* state) override;

    bool tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* catalog, GfxTilingPattern* pattern,
                           const double* patternToDevice, int firstColumn, int firstRow, int lastColumn, int lastRow,
                           double xStep, double yStep) override;
    bool axialShadedFill(GfxState* state, GfxAxialShading* shading, double tMin, double tMax) override;
    bool axialShadedSupportExtend(GfxState*, GfxAxialShading*) override { return true; }
    bool radialShadedFill(GfxState* state, GfxRadialShading* shading, double sMin, double sMax) override;
    bool radialShadedSupportExtend(GfxState*, GfxRadialShading*) override { return true; }
    bool functionShadedFill(GfxState* state, GfxFunctionShading* shading) override;
    bool gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading) override;
    bool patchMeshShadedFill(GfxState* state, GfxPatchMeshShading* shading) override;

    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                  CharCode code, int nBytes, const Unicode* unicode, int unicodeLength) override;
    // Glyphs shown in a clip mode (4 to 7) clip what follows from the end of their text object;
    // text filled with a pattern arrives this way too, poppler painting the pattern through it.
    void beginTextObject(GfxState* state) override;
    void endTextObject(GfxState* state) override;
    // A text operator's glyphs are one object, which does not lie under itself.
    void beginStringOp(GfxState* state) override;
    void endStringOp(GfxState* state) override;

    // A d1 glyph is a shape: whatever it paints takes the text's fill colour.
    void type3D1(GfxState*, double, double, double, double, double, double) override { inShapeGlyph = true; }
    void endType3Char(GfxState*) override { inShapeGlyph = false; }

    // A stencil painted with a pattern: poppler draws the pattern between these two, which clip
    // it to the stencil's outline.
    void setSoftMaskFromImageMask(GfxState* state, Object* ref, Stream* stream, int width, int height, bool invert,
                                  bool inlineImage, double* baseMatrix) override;
    void unsetSoftMaskFromImageMask(GfxState* state, double* baseMatrix) override;
    void drawImageMask(GfxState* state, Object* ref, Stream* stream, int width, int height, bool invert,
                       bool interpolate, bool inlineImage) override;
    void drawImage(GfxState* state, Object* ref, Stream* stream, int width, int height, GfxImageColorMap* colorMap,
                   bool interpolate, const int* maskColors, bool inlineImage) override;
    void drawMaskedImage(GfxState* state, Object* ref, Stream* stream, int width, int height,
                         GfxImageColorMap* colorMap, bool interpolate, Stream* maskStream, int maskWidth,
                         int maskHeight, bool maskInvert, bool maskInterpolate) override;
    void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* stream, int width, int height,
                             GfxImageColorMap* colorMap, bool interpolate, Stream* maskStream, int maskWidth,
                             int maskHeight, GfxImageColorMap* maskColorMap, bool maskInterpolate) override;

    void beginTransparencyGroup(GfxState* state, const double* bbox, GfxColorSpace* blendingColorSpace, bool isolated,
                                bool knockout, bool forSoftMask) override;
    void endTransparencyGroup(GfxState* state) override;
    void setSoftMask(GfxState* state, const double* bbox, bool alpha, Function* transferFunction,
                     GfxColor* backdropColor) override;
    void clearSoftMask(GfxState* state) override;

private:
    enum class PathPaint { Fill, EvenOddFill, Stroke };
    enum class ClipRule { NonZero, EvenOdd };
    struct ClipEntry {
        SmartPtr<Drawing::Path> pagePath;
        ClipRule rule;
    };

    // What the converter keeps of one save level beside poppler's state.
    struct SavedLevel {
        std::vector<ClipEntry> clips;
        bool softMask;
        bool rasterOnly;
        double fillOpacity;
        GfxBlendMode blendMode;
    };
    // What an object paints, for the choice between drawing it and leaving it to a raster.
    struct Coverage {
        // Device space, before the clip.
        DeviceBox box;
        double opacity = 1;
        // Its alpha varies over it (a soft-masked image).
        bool graded = false;
        bool opaqueWhite = false;
        // Its translucency can be flattened over white: a single colour, or an image's alpha.
        bool flattenable = true;
    };

    // Runs one drawing call after the glyphs still pending; numbers the library refuses skip the
    // object with a warning.
    template <class Draw>
    void drawObject(Draw draw)
    {
        flushGlyphRun();
        drawGuarded(draw);
    }
    template <class Draw>
    void drawGuarded(Draw draw)
    {
        if (drawingSuppressed())
            return;
        try {
            draw();
        } catch (const Core::InvalidArgumentException& refused) {
            reportSkippedObject(refused);
        }
    }
    void reportSkippedObject(const Core::InvalidArgumentException& refused);
    bool drawingSuppressed() const { return suppressedGroupDepth > 0 || rasterOnlyLevel; }
    // Whether the object is drawn now, as vectors (flattened over white when translucent over
    // blank paper); false when it paints nothing or joins the region left to a raster.
    bool drawsNow(GfxState* state, const Coverage& coverage);
    // What a fill of the whole clip in the fill's opacity covers (a shading, a pattern), which
    // takes more than one colour: no flattening.
    static Coverage clipAreaCoverage(const GfxState& state);
    // The area joins the region the next raster renders.
    void deferToRaster(const DeviceBox& area);
    // Marks the area painted; within a text operator, once the operator ends.
    void markPainted(const DeviceBox& area);
    // Renders the pending region, box by box, under what is drawn next; after the page's
    // allowance of renders only at the page's end.
    void flushPendingRegion(bool pageEnds);
    // A rendered part of the page, placed unclipped: none when it held no pixel.
    void placeRaster(const std::optional<RegionRaster>& raster);
    // The opacity, blend mode and soft mask that apply to a group as a whole: Gfx resets them
    // before the group begins, so they are read one save level down.
    bool groupNeedsCompositing(bool knockout) const;
    Drawing::Matrix userToSheet(const GfxState& state) const;
    void paintPath(GfxState* state, PathPaint paint);
    void addClip(GfxState* state, ClipRule rule);
    Core::Vector<SmartPtr<Drawing::Path>> clipPathsForTarget();
    void applyClip();
    SmartPtr<Drawing::Brush> solidBrush(GfxColorSpace* space, const GfxColor& color, double opacity);
    SmartPtr<Drawing::Brush> fillBrush(GfxState* state);
    SmartPtr<Drawing::Stroke> strokeFor(GfxState* state, double lineWidth);
    // A mask's samples, 255 where the image shows, at the mask's own size.
    struct ImageMask {
        std::vector<uint8_t> coverage;
        int width;
        int height;
    };
    // A clip added for one drawing call, removed however the call ends.
    class ExtraClip {
    public:
        ExtraClip(DrawingOutputDev& device, SmartPtr<Drawing::Path> pagePath);
        ~ExtraClip();
        ExtraClip(const ExtraClip&) = delete;
        ExtraClip& operator=(const ExtraClip&) = delete;

    private:
        DrawingOutputDev& device;
        bool active;
    };
    Drawing::Matrix pixelsToSheet(const GfxState& state, int width, int height) const;
    // An image over poppler's unit square; `graded`: its mask's alpha varies.
    static Coverage imageCoverage(const GfxState& state, bool graded);
    void drawRaster(GfxState* state, Object* ref, Stream* stream, int width, int height, GfxImageColorMap& colorMap,
                    const ImageMask* mask);
    void drawStencil(GfxState* state, Object* ref, Stream* stream, int width, int height, bool invert);
    void drawInUnitSquare(GfxState* state, const SmartPtr<Drawing::Image>& image);
    // The image's JPEG bytes as they are, for a DCT-encoded image in a device space of 8-bit
    // samples; null when it is of another kind or its data do not read as the image's JPEG.
    SmartPtr<Drawing::Image> jpegOf(Object* ref, Stream* stream, int width, int height,
                                    GfxImageColorMap& colorMap) const;
    // Where text of the current state goes: `drawing` takes the glyphs' space (y down, Tz and the
    // size's sign folded in) to the sheet, and its paint; none when nothing would show.
    struct TextSpace {
        // The glyphs' space to user space, and on to the sheet.
        Drawing::Matrix glyphsToUser;
        Drawing::Matrix drawing;
        Drawing::Matrix userToText;
        float fontSize = 0;
        SmartPtr<Drawing::Brush> fill;
        SmartPtr<Drawing::Stroke> stroke;
        // A glyph origin given in user space, in the glyphs' space.
        Drawing::PointF originOf(double userX, double userY) const;
    };
    // What a run's glyphs share: font, matrices, paint and stroke state as the glyph's state gives
    // them.
    struct RunKey {
        const GfxFont* source = nullptr;
        std::array<double, 4> textMatrix{};
        std::array<double, 6> ctm{};
        double horizontalScaling = 0;
        double fontSize = 0;
        int render = 0;
        const GfxColorSpace* fillSpace = nullptr;
        std::array<GfxColorComp, gfxColorMaxComps> fill{};
        double fillOpacity = 0;
        const GfxColorSpace* strokeSpace = nullptr;
        std::array<GfxColorComp, gfxColorMaxComps> stroke{};
        double strokeOpacity = 0;
        double lineWidth = 0;
        int cap = 0;
        int join = 0;
        double miterLimit = 0;
        std::vector<double> dashes;
        double dashStart = 0;
        int blendMode = 0;
        static RunKey of(GfxState& state);
        bool operator==(const RunKey& other) const = default;
    };
    // Glyphs of one font, paint and baseline, not drawn yet: the strings of a line become one run.
    // Whatever draws, clips or ends the text object draws them first.
    struct GlyphRun {
        RunKey key;
        // Null until the run has a glyph.
        const PdfFontProgram* program = nullptr;
        TextSpace space;
        std::vector<uint32_t> glyphIds;
        std::vector<Drawing::PointF> origins;
    };
    std::optional<TextSpace> textSpaceOf(GfxState* state);
    // The glyphs' space of the current text state, without paint; none under a singular matrix.
    std::optional<TextSpace> textGeometryOf(GfxState* state) const;
    // A glyph of the current text state at the user-space origin.
    static Coverage glyphCoverage(GfxState& state, double x, double y);
    void addToGlyphRun(GfxState* state, const PdfFontProgram& program, double x, double y, uint32_t glyph);
    void addToTextClip(GfxState* state, const PdfFontProgram& program, double x, double y, int glyph);
    // A glyph's outline in the glyphs' space of `space`, at the user-space origin (x, y).
    static SmartPtr<Drawing::Path> placedOutline(const TextSpace& space, const PdfFontProgram& program, double x,
                                                 double y, int glyph);
    // A stroked glyph whose stroke the text space would distort, painted as its outline in user space.
    void paintGlyphOutline(GfxState* state, const PdfFontProgram& program, double x, double y, int glyph);
    void flushGlyphRun();
    void drawSubstituteText(GfxState* state, double x, double y, const Unicode* unicode, int unicodeLength);
    void drawFocalShading(GfxState* state, GfxRadialShading& shading);
    void paintShading(GfxState* state, const SmartPtr<Drawing::Brush>& brush, const SmartPtr<Drawing::Path>& area);
    // A shading the library has no brush for, over `extent` (device space): left to the raster.
    void deferShading(GfxState* state, const GfxShading& shading, const DeviceBox& extent);
    std::string imageIdentifier(Object* ref, const std::vector<uint8_t>& samples, int width, int height) const;

    SmartPtr<Drawing::IOutputContext> target;
    PDFDoc& document;
    PageLayout& layout;
    PdfFontPrograms& fonts;
    Warnings& warnings;
    Drawing::Matrix pageToSheet;
    RegionRasterizer* rasterizer;
    std::vector<ClipEntry> clips;
    std::vector<SavedLevel> savedLevels;
    bool clipChanged = false;
    // A soft mask applies at this level.
    bool softMask = false;
    // Everything until the level is restored is in the pending region (a clip to a stroke's
    // outline, which the library cannot express).
    bool rasterOnlyLevel = false;
    // Groups open, and how many of them draw nothing of their own: soft-mask content, and
    // groups left whole to a raster.
    std::vector<bool> groupIsSuppressed;
    int suppressedGroupDepth = 0;
    int pageNumber = 0;
    PaintedCells paintedCells;
    bool inTextOperator = false;
    DeviceBox textOperatorArea;
    PendingRegion pendingRegion;
    int rendersOnPage = 0;
    bool inShapeGlyph = false;
    // In an uncoloured pattern cell: the one colour everything in it is painted in.
    SmartPtr<Drawing::Color> uncolouredPaint;
    CjkFontSubstitute cjkFonts;
    SmartPtr<Drawing::Font> currentFont;
    const GfxFont* currentFontSource = nullptr;
    float currentFontSize = 0;
    GlyphRun pendingRun;
    // The outlines, in sheet space, of the glyphs the current text object showed in a clip mode;
    // null while it showed none. Incomplete when a glyph had no outline to add.
    SmartPtr<Drawing::Path> textClip;
    bool textClipIncomplete = false;
};

} // namespace Pdf2Ps
