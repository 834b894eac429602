#pragma once

#include "core/MemoryStream.h"
#include "core/SmartPtr.h"
#include "core/Stream.h"
#include "core/String.h"
#include "core/TmpFile.h"
#include "document/PSGraphicsState.h"
#include "document/PSPrimitiveType.h"
#include "document/PSPrintingOptions.h"
#include "document/PSResourceRegistry.h"
#include "document/PSSettings.h"
#include "document/PSStrokeParameters.h"
#include "drawing/IOutputContext.h"
#include "drawing/Image.h"
#include "drawing/ResourceManager.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Drawing::PS {

class PSFontResource;
class PSGradient;
class PSLine;

// Writes `text` (UTF-8) to `stream` in one write; an empty text writes nothing.
void write(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text);
// `text`, then CR LF.
void writeLn(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text);
// The PostScript name written for a resource named after outside text: a leading digit gains
// an "f"; delimiters, white space, controls and anything past "~" become "#hh".
Core::String escapePSName(const Core::String& text);

// The PostScript output device. A primary document (first constructor) collects each page in
// memory, keeps finished pages in a temporary file and writes the whole DSC file at
// endDocument. A sub-document (second constructor) writes its drawing into a stream of its own.
class PSDocument : public IOutputContext {
public:
    PSDocument(Core::IO::Stream* output, const PSSettings& settings);
    PSDocument(Core::IO::Stream* script, SizeF pageSize, const PSSettings& settings);
    PSDocument(const PSDocument& other);
    PSDocument& operator=(const PSDocument& other);
    ~PSDocument() override;

    int getType() override;
    void startDocument() override;
    void endDocument() override;
    void startPage(const SizeF& size) override;
    void endPage() override;
    void setStroke(SmartPtr<Stroke> stroke) override;
    void setFill(SmartPtr<Brush> brush) override;
    void setClip(const Core::Vector<SmartPtr<Path>>& paths) override;
    void setTransform(const Matrix& matrix) override;
    void drawLine(float x1, float y1, float x2, float y2) override;
    void drawRectangle(float x, float y, float width, float height, float radiusX, float radiusY) override;
    void drawEllipse(float cx, float cy, float rx, float ry) override;
    void drawPath(SmartPtr<Path> path) override;
    void setFont(SmartPtr<Font> font) override;
    void drawText(const Core::String& text, int count, float x, float y, float spacing, bool rightToLeft) override;
    // Places the image with one user unit per pixel at (x, y): the caller's transform scales it.
    // `width` and `height` do not enter the output; `index` only enters the resource key.
    void drawImage(SmartPtr<Image> image, float x, float y, float width, float height, int index) override;
    void draw3DObject(SmartPtr<Object3D> object, float x, float y, float width, float height) override;
    void drawMediaObject(SmartPtr<MediaObject> object, float x, float y, float width, float height) override;
    SmartPtr<IOutputContext> createDocumentFragment(float width, float height) override;
    void drawDocumentFragment(SmartPtr<IOutputContext> fragment) override;
    bool isFragmentOf(SmartPtr<IOutputContext> context) override;
    Core::String getHashKey() override;
    SmartPtr<IOutputContext> createPatternOutputContext(float width, float height) override;
    SmartPtr<ResourceManager> getResourceManager() override;
    void setProperty(const DrawingProperty& property) override;
    void addMetadata(SmartPtr<Metadata> metadata) override;

    void setPrintingOptions(PSPrintingOptions options);
    SmartPtr<Core::IO::Stream> getDocStm() const { return outputStream; }
    void setMergedOutputStream(SmartPtr<Core::IO::Stream> stream);
    SmartPtr<PSGraphicsState> getGraphicState() const { return graphicsState; }
    const PSSettings& getSettings() const noexcept { return settings; }
    // True when both register with, and are written by, the same document.
    bool sharesResourcesWith(const PSDocument& other) const noexcept { return registry.get() == other.registry.get(); }

protected:
    // A sub-document whose resources go to `registry`: that of the document that created it.
    PSDocument(Core::IO::Stream* script, SizeF pageSize, const PSSettings& settings,
               SmartPtr<PSResourceRegistry> registry);

    virtual void writeClip();

    static void write(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text);
    static void writeLn(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text);
    // The fast forms of the two above, for text built with PSLine or given as literal bytes.
    static void writeLn(const SmartPtr<Core::IO::Stream>& stream, PSLine& line);
    static void writeLn(const SmartPtr<Core::IO::Stream>& stream, std::string_view text);
    static void write(const SmartPtr<Core::IO::Stream>& stream, std::string_view text);

    void copyScriptFromTempFile();

    // Graphics state.
    void beginState();
    void endState();
    void writeTransform();
    void handleRepeatableParams(PSPrimitiveType type, const Core::String& text);
    // Makes the font resource for the current font current and writes its selection line.
    void selectFontResource(const Core::String& text);

    // -- vector: paths, paint, clip --
    void writePath(SmartPtr<Path> path);
    // True for an axis-parallel rectangle traced as a move, four lines that return to the start
    // and a close; `rect` then holds its corner with the smallest coordinates and its extent.
    static bool isRectangle(const SmartPtr<Path>& path, RectF& rect);
    // The frame of a shape given as a path: pending state, "q", transform, path, fill, stroke, "Q".
    void drawShapePath(const SmartPtr<Path>& path);
    void writeFill();
    void writeStroke();
    void writeStrokeAndFill();
    // Fills the current path (keeping it in a save level when a stroke follows), then strokes it.
    void writeFillThenStroke();
    // Opens a filled or stroked shape; false when there is nothing to paint.
    bool beginShape();
    // One clip path, already in the space it clips in: the "rect" form for an axis-parallel
    // rectangle, the path otherwise.
    void writeClipShape(const SmartPtr<Path>& path);
    // Makes `brush` the current paint: a colour operator, a separation, a gradient or a pattern.
    void writeBrush(SmartPtr<Brush> brush);

    // -- images --
    // Writes every registered image as a resource; a null stream means the output stream.
    // `encodeType` is an ImageEncodeType (ps/image/PSImageEncodeType.h).
    void writeImageResource(int encodeType, SmartPtr<Core::IO::Stream> stream);
    // The same resources as language-level-3 reusable streams, written to the output stream.
    void writeImageResourceLevel3(int encodeType);
    // One 8-bit colour component blended over white by `alpha`.
    static int getBlendedColor(uint8_t component, uint8_t alpha);
    // The image's samples flattened over paper by its alpha (an indexed image becomes RGB);
    // `index` does not enter the result.
    Core::ByteArray getTransparentBytes(SmartPtr<Image> image, int index) const;

    // -- fragments, gradients, patterns --
public:
    // Registers a fragment with the document that writes the file, once per hash key (the first
    // fragment of a key is the one written), and returns the name of its procedure. A context
    // that is no fragment raises NullPointerException.
    Core::String addDF(SmartPtr<IOutputContext> fragment);
    // True when this document writes the procedure of the fragment with `key`: a fragment or
    // pattern cell registers with its creator and writes none.
    bool hasDocumentFragment(const Core::String& key) const;

protected:
    // Paint of a gradient (brush kinds 3, 4) or a tiling pattern (kind 2), called by writeBrush.
    void writeGradientBrush(SmartPtr<Brush> brush);
    void writePatternSelection(SmartPtr<Brush> brush);
    // The resource section's fragment procedures, gradients and patterns, in that order.
    void writeFragmentGradientAndPatternResources();
    // The shading (level 3) or banded pattern (level 2) procedure of one gradient.
    void writeGradientResource(SmartPtr<Core::IO::Stream> stream, SmartPtr<PSGradient> gradient);
    // The tiling-pattern procedure of one registered cell, to the output stream.
    void writePatternBrush(SmartPtr<IOutputContext> cell);

    // -- text --
    // A font whose program came with the source document and may not be embedded becomes a
    // resident standard font.
    SmartPtr<Font> substituteFontIfNeeded(SmartPtr<Font> font);
    bool crtPSFontIsStd(const Core::String& name) const;
    // Makes current a resource of the current font that can take `text`, creating one when the
    // font has none or all of its resources are full.
    void enableCrtFontResource(const Core::String& text);
    void writeCrtFontResource();
    // The resource class that the font program calls for.
    SmartPtr<PSFontResource> createFontResource(SmartPtr<Fonts::FontProgram> program);
    // "<size> /F<id> Tf"
    void writeFontSelection(const PSFontResource& resource);
    // A run, or the part of one, with the resource that codes it.
    struct TextPart;
    std::vector<TextPart> collectTextParts(const Core::String& text, float size, float spacing, bool rightToLeft);
    void writeText(const Core::String& text, float x, float y, float spacing, bool rightToLeft);
    void writeTextContent(const std::string& content, bool first);
    // Shows the text block on the operand stack at the current point.
    void showTextBlock(float x, float y, bool atOrigin);
    void writeTextStrokeAndFill();
    // A fill that puts paint on the page: present and not fully transparent.
    bool textFillPaints() const;

    // Printing options: the block is due on the first page and whenever the options changed.
    void writePrintingOptions(bool firstPage);

    SmartPtr<Core::IO::Stream> scriptStream;
    SmartPtr<Core::IO::TmpFile> tempFile;
    SmartPtr<Core::IO::Stream> tempStream;
    SmartPtr<PSGraphicsState> graphicsState;
    // Shared with the fragments and pattern cells this document creates; only the document that
    // made it writes it, so only that one answers for what it holds.
    PSResourceRegistryHandle registry;
    PSPrintingOptions printingOptions;
    PSPrintingOptions writtenPrintingOptions;
    SmartPtr<PSFontResource> currentFontResource;
    SmartPtr<Core::IO::Stream> outputStream;
    int pageIndex = -1;
    bool printingOptionsChanged = true;
    SmartPtr<ResourceManager> resourceManager;
    std::map<Core::String, Core::String, Core::StringLess> reportedSubstitutions;
    PSSettings settings;
    // Pages whose script reached the temporary file, and the largest page size started: the
    // header describes every page, not only the last.
    int finishedPages = 0;
    SizeF largestPageSize;
    // The parameter lines of the last few strokes, reused while their values stay the same.
    PSStrokeParameters strokeParameters;
    // The last transform line written: a renderer draws many primitives under one transform.
    Matrix transformLineMatrix;
    std::string transformLine;
    // Only a started page can be ended, and only once.
    bool pageOpen = false;
    // What the open page's printing-options block wrote: it counts as written once the page is
    // finished, so an unfinished page that a new startPage discards does not take it along.
    PSPrintingOptions pagePrintingOptions;

private:
    void writeHeader();
    void writeProlog();
    void showPage();
    void writePageSize();
    void writePageSizeGuard();
};

} // namespace Drawing::PS
