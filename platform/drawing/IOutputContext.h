#pragma once

#include "core/Object.h"
#include "core/SmartPtr.h"
#include "core/String.h"
#include "drawing/Geometry.h"

#include <cstdint>
#include <vector>

namespace Drawing {

class Brush;
class Font;
class Image;
class Matrix;
class MediaObject;
class Metadata;
class Object3D;
class Path;
class ResourceManager;
class Stroke;
struct DrawingProperty;

// Kinds reported by IOutputContext::getType.
enum OutputType : int {
    OutputTypePostScriptDocument = 3,
    OutputTypePostScriptFragment = 6,
};

// An output device. Page space has its origin at the top-left corner of the page, y growing
// downwards, in points. State setters take effect for the drawing calls that follow.
class IOutputContext : public Core::Object {
public:
    virtual int getType() = 0;
    virtual void startDocument() = 0;
    virtual void endDocument() = 0;
    virtual void startPage(const SizeF& size) = 0;
    virtual void endPage() = 0;
    // An empty stroke or fill means none.
    virtual void setStroke(SmartPtr<Stroke> stroke) = 0;
    virtual void setFill(SmartPtr<Brush> fill) = 0;
    // Every path of the list clips, in page space, by its own fill mode (Path::getFillMode);
    // an empty list removes the clip.
    virtual void setClip(const Core::Vector<SmartPtr<Path>>& paths) = 0;
    // From user space to page space.
    virtual void setTransform(const Matrix& matrix) = 0;
    virtual void drawLine(float x1, float y1, float x2, float y2) = 0;
    virtual void drawRectangle(float x, float y, float width, float height, float radiusX, float radiusY) = 0;
    virtual void drawEllipse(float cx, float cy, float rx, float ry) = 0;
    virtual void drawPath(SmartPtr<Path> path) = 0;
    virtual void setFont(SmartPtr<Font> font) = 0;
    // Draws `text` with its origin at (x, y); a `count` of 0 draws nothing. `spacing` is extra
    // room put between glyphs; `rightToLeft` is the base direction of the text.
    virtual void drawText(const Core::String& text, int count, float x, float y, float spacing, bool rightToLeft) = 0;
    // Draws glyphs of the current font's program (ResourceManager::getFont) by id, glyph i with
    // its origin at origins[i] in user space, painted as drawText paints, without kerning or
    // spacing. A glyph the program cannot show (an id of its .notdef glyph in a TrueType font) is
    // left out. Lists of different lengths, a non-finite origin, an id outside the program or no
    // font raise an exception with nothing written; empty lists draw nothing.
    virtual void drawGlyphs(const std::vector<uint32_t>& glyphIds, const std::vector<PointF>& origins) = 0;
    // Places the image at (x, y). Equal image identifiers drawn with the same `variant` may
    // share one resource; a different variant keeps them apart. A JpegImage is passed on as its
    // JPEG data.
    virtual void drawImage(SmartPtr<Image> image, float x, float y, float width, float height, int variant) = 0;
    // Paints the current fill through a stencil: a one-bit image (ColorSpaceOneBit) placed as
    // drawImage places images, whose samples of 1 paint when `paintsSetSamples` is true and whose
    // samples of 0 paint when it is false; where the stencil does not paint, what is below stays
    // visible. Any fill paints through it: solid, spot, gradient or pattern. Without a fill, or
    // with a fully transparent one, nothing is painted. Masks are shared by identifier and
    // `variant` as images are. An image of another kind raises InvalidArgumentException.
    virtual void drawImageMask(SmartPtr<Image> mask, float x, float y, bool paintsSetSamples, int variant) = 0;
    virtual void draw3DObject(SmartPtr<Object3D> object, float x, float y, float width, float height) = 0;
    virtual void drawMediaObject(SmartPtr<MediaObject> object, float x, float y, float width, float height) = 0;
    // A sub-document of the given size whose drawing can be placed, once or many times, with
    // drawDocumentFragment.
    virtual SmartPtr<IOutputContext> createDocumentFragment(float width, float height) = 0;
    virtual void drawDocumentFragment(SmartPtr<IOutputContext> fragment) = 0;
    virtual bool isFragmentOf(SmartPtr<IOutputContext> context) = 0;
    // Equal for contexts whose drawing is the same.
    virtual Core::String getHashKey() = 0;
    // The context in which the cell of a pattern brush is drawn.
    virtual SmartPtr<IOutputContext> createPatternOutputContext(float width, float height) = 0;
    virtual SmartPtr<ResourceManager> getResourceManager() = 0;
    virtual void setProperty(const DrawingProperty& property) = 0;
    virtual void addMetadata(SmartPtr<Metadata> metadata) = 0;
};

} // namespace Drawing
