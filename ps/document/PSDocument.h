#pragma once

#include "core/MemoryStream.h"
#include "core/SmartPtr.h"
#include "core/SpillStream.h"
#include "core/Stream.h"
#include "core/String.h"
#include "document/PSContentState.h"
#include "document/PSGraphicsState.h"
#include "document/PSMemoryLimits.h"
#include "document/PSPrimitiveType.h"
#include "document/PSPrintingOptions.h"
#include "document/PSResourceRegistry.h"
#include "document/PSSettings.h"
#include "drawing/IOutputContext.h"
#include "drawing/Image.h"
#include "drawing/PatternBrush.h"
#include "drawing/ResourceManager.h"
#include "image/PSImageEncodeType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Drawing::PS {

class PSFontResource;
class PSGradient;
class PSPatternBrush;
class PSImageLayout;
class PSLine;
class PSImageLayout;

// Writes `text` (UTF-8) to `stream` in one write; an empty text writes nothing.
void write(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text);
// `text`, then CR LF.
void writeLn(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text);

// The PostScript output device. A primary document (first constructor) collects each page in
// memory, keeps finished pages (in memory up to `limits`, the rest in a temporary file) and
// writes the whole DSC file at endDocument. A sub-document (second constructor) writes its
// drawing into a stream of its own.
class PSDocument : public IOutputContext {
public:
    // The longest page side, in points, that the page device takes (2^19): startPage refuses
    // longer ones.
    static constexpr float largestPageSide = 524288.0f;

    PSDocument(Core::IO::Stream* output, const PSSettings& settings, PSMemoryLimits limits = {});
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
    // A dashed stroke that would lay more than PSDrawingCheck::mostDashes dashes along the outline
    // (a path of huge extent, or dashes tiny beside it) is refused with InvalidArgumentException
    // before anything of the call is written, fill included.
    void drawLine(float x1, float y1, float x2, float y2) override;
    void drawRectangle(float x, float y, float width, float height, float radiusX, float radiusY) override;
    void drawEllipse(float cx, float cy, float rx, float ry) override;
    void drawPath(SmartPtr<Path> path) override;
    void setFont(SmartPtr<Font> font) override;
    void drawText(const Core::String& text, int count, float x, float y, float spacing, bool rightToLeft) override;
    // The codes of each font resource's glyphs as one string, shown with show where every origin
    // follows the advance of the glyph before it (within 0.01 pt), else with xshow (all on one
    // baseline) or xyshow, for a solid fill (or none); for a stroke or another fill the glyph
    // outlines (charpath, one string per stretch that follows the advances) are stroked or filled
    // as a path is.
    void drawGlyphs(const std::vector<uint32_t>& glyphIds, const std::vector<PointF>& origins) override;
    // Places the image with one user unit per pixel at (x, y): the caller's transform scales it.
    // `width` and `height` do not enter the output; `index` only enters the resource key. The
    // resource of a JpegImage holds its JPEG bytes, read through DCTDecode.
    void drawImage(SmartPtr<Image> image, float x, float y, float width, float height, int index) override;
    // The mask's stencil call reads the same resource as a one-bit image of its key; a gradient or
    // pattern fill is made the current colour before it, which imagemask paints with.
    void drawImageMask(SmartPtr<Image> mask, float x, float y, bool paintsSetSamples, int variant) override;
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
    // A sub-document whose resources go to `registry` and whose fonts come from
    // `resourceManager`: those of the document that created it, so that the programs handed over
    // to it serve its fragments and cells too. A null manager raises NullPointerException.
    PSDocument(Core::IO::Stream* script, SizeF pageSize, const PSSettings& settings,
               SmartPtr<PSResourceRegistry> registry, SmartPtr<ResourceManager> resourceManager);

    virtual void writeClip();

    static void write(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text);
    static void writeLn(const SmartPtr<Core::IO::Stream>& stream, const Core::String& text);
    // The fast forms of the two above, for text built with PSLine or given as literal bytes.
    static void writeLn(const SmartPtr<Core::IO::Stream>& stream, PSLine& line);
    static void writeLn(const SmartPtr<Core::IO::Stream>& stream, std::string_view text);

    // Graphics state.
    // Opens the primitive's save level in `level` and writes its transform. In compact output a
    // primary page draws under the caller's identity transform inside the flip level instead,
    // without a transform; a line or shape whose paint is the page's colour (or none) needs no
    // level of its own there: the stroke parameters it leaves are recorded level by level.
    void openFrame(std::optional<PSSaveLevel>& level, PSPrimitiveType type);
    // Whether the primitive has to be drawn outside the open flip level: its transform is not
    // the identity, or it runs code made elsewhere (text, images, fragments, a gradient's or
    // pattern's paint) that reads the stroke parameters the page started with while the flip
    // level holds others, or it has a triangular cap, which inherits the page's.
    bool leavesFlipLevel(PSPrimitiveType type) const;
    // Closes the flip level of compact output, if one is open, and writes again the colour that
    // closed with it.
    void closeFlipLevel();
    // The paint and stroke the primitive is about to write can be written: fill and stroke
    // paint, the stroke's cap and join. Primitives call it before their first byte, so a refused
    // call leaves the script as it was; text resolves its font resources before its first byte
    // too (an unsupported font program is refused there).
    void checkPrimitive(PSPrimitiveType type);
    // Writes the page-level state the primitive needs that the script lacks: the solid fill and
    // the clip, after closing the flip level of compact output where the primitive leaves it.
    void handleRepeatableParams(PSPrimitiveType type);
    // After handleRepeatableParams of a text: the selection of `resource` when the font changed.
    void selectTextFont(const SmartPtr<PSFontResource>& resource);

    // -- vector: paths, paint, clip --
    // The path's lines ("m", "l", "c", "cp"), added to `line`.
    void appendPath(PSLine& line, const Path& path);
    // The frame of a shape given as a path: pending state, "q", transform, path, fill, stroke, "Q".
    void drawShapePath(const SmartPtr<Path>& path);
    void writeFill();
    // Fills the current path and keeps it for a stroke that follows: in a save level of its own,
    // or in compact output, for a solid colour, with the prolog's "fk" or "fk*", which do the same.
    void writeFillKeepingPath();
    // A solid fill that paints, by the non-zero or the even-odd rule: what the compact prolog's
    // fill procedures take.
    bool fillIsPlainSolid() const;
    // For a plain solid fill, its operator's line ("f" or "f*", line end included), all that the
    // fill writes (the colour is in force at page level), so it can join another write; else empty.
    std::string_view plainFillLine() const;
    void writeStroke();
    // The same after the path lines that `path` holds, in one write with them when the stroke's
    // paint is a solid colour.
    void writeStroke(PSLine& path);
    // Fills the current path (keeping it in a save level when a stroke follows), then strokes it.
    void writeFillThenStroke();
    // The same for the path whose lines `path` holds, written first: a plain solid fill with no
    // stroke after it, or a stroke with no fill before it, joins their write.
    void writeFillThenStroke(PSLine& path);
    // Checks a filled or stroked shape and writes its pending page-level state; false when there
    // is nothing to paint (pending state then stays pending).
    bool prepareShape();
    // Whether a clip path replaces the clip in force or narrows it.
    enum class ClipStep : uint8_t { Replace, Narrow };
    // One clip path, already in the space it clips in: the "rect" form for an axis-parallel
    // rectangle, the path otherwise; then the clip operator of its step and fill mode.
    void writeClipShape(const SmartPtr<Path>& path, ClipStep step);
    // Makes `brush` the current paint: a colour operator, a separation, a gradient or a pattern.
    void writeBrush(SmartPtr<Brush> brush);
    // The paint check of checkPrimitive: PSDrawingCheck's, and a pattern's cell and matrix.
    void requireWritablePaint(const SmartPtr<Brush>& brush);
    // Refuses `brush` when it is the pattern of this very cell: the cell would paint itself without
    // end (dictstackoverflow), and holding its own pattern it would hold itself (never freed).
    void requireNotOwnPattern(const Brush* brush) const;
    // True when the fill or stroke is a gradient or pattern and the transform has no inverse.
    // Such paint is made under the transform: the interpreter cannot make it there (rangecheck in
    // makepattern) or paint with it (undefinedresult), and the shape, flattened to no area, would
    // show nothing. Such a shape draws nothing, as text and fragments there do.
    bool paintNeedsAnInverse() const;

    // -- images --
    // How this document's images are encoded: Flate and ASCII85 at level 3, ASCII85 at level 2.
    static ImageEncodeType imageEncodeTypeFor(const PSSettings& settings) noexcept;
    // The name of the image's resource, by identifier, index, kind and size.
    Core::String imageKeyOf(const Image& image, int index, const PSImageLayout& layout) const;
    // Registers the image (encoding it now) before the first byte of its placement; the name of
    // the resource it is drawn from ("Img_" and its key).
    std::string registerImage(const SmartPtr<Image>& image, int variant, const PSImageLayout& layout);
    // The image's placement at (x, y), one user unit per pixel.
    void placeImage(const PSImageLayout& layout, float x, float y);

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
    void writePatternSelection(const PatternBrush& pattern);
    // The cell of `pattern`, which must have been made by createPatternOutputContext of a
    // document sharing this one's resources; otherwise InvalidArgumentException.
    PSPatternBrush& patternCellOf(const PatternBrush& pattern);
    // The pattern's matrix moved to its tile offset; InvalidArgumentException when not finite.
    static Matrix patternMatrixOf(const PatternBrush& pattern);
    // The resource section's fragment procedures, gradients and patterns, in that order.
    void writeFragmentGradientAndPatternResources();
    // The shading (level 3) or banded pattern (level 2) procedure of one gradient.
    void writeGradientResource(SmartPtr<Core::IO::Stream> stream, SmartPtr<PSGradient> gradient);
    // The tiling-pattern procedure of one registered cell, to the output stream.
    void writePatternBrush(const Core::String& key, const PSRecordedProcedure& cell);

    // -- text --
    // A font whose program came with the source document and may not be embedded becomes a
    // resident standard font.
    SmartPtr<Font> substituteFontIfNeeded(SmartPtr<Font> font);
    // The resident font for a font whose program may not or cannot be written: by family name,
    // else by the program's flags (with warning 41003 once per family).
    SmartPtr<Font> substituteFor(const Font& font, const Fonts::FontProgram& program);
    // A resident-font resource over the substitute's program.
    SmartPtr<PSFontResource> substituteResource(const Fonts::FontProgram& program);
    bool crtPSFontIsStd(const Core::String& name) const;
    // A resource of the current font that can take `text`, created and registered when the font
    // has none or all of its resources are full.
    SmartPtr<PSFontResource> fontResourceFor(const Core::String& text);
    // The same for the glyphs given by id from index `from` on: `ids` gives them in the program
    // of each resource asked.
    class PSGlyphIds;
    SmartPtr<PSFontResource> fontResourceForGlyphs(PSGlyphIds& ids, size_t from);
    // The search of the two above: `takes` asks a resource to take the text or glyphs and tells
    // whether it did (it was not full).
    SmartPtr<PSFontResource> fontResourceTaking(const std::function<bool(PSFontResource&)>& takes);
    // The selection line of the resource in force at page level.
    void writeCrtFontResource();
    // The resource class that the font program calls for.
    SmartPtr<PSFontResource> createFontResource(SmartPtr<Fonts::FontProgram> program);
    // `resource` (a resident, Type 1 or one-byte CFF font, whose Encoding takes unused codes),
    // given its codes from the printable range first in compact output.
    SmartPtr<PSFontResource> withPrintableCodes(PSFontResource* resource) const;
    // `resource` (one whose two-byte writer maps codes to glyphs), given its two-byte codes in
    // order of first use in compact output.
    SmartPtr<PSFontResource> withDenseTwoByteCodes(SmartPtr<PSFontResource> resource) const;
    // "<size> /F<id> Tf"
    void writeFontSelection(const PSFontResource& resource);
    // A run, or the part of one, with the resource that codes it.
    struct TextPart;
    // What a text writes, worked out before its first byte: selections, blocks of code strings,
    // drawing commands and moves past blocks.
    struct TextStep;
    // The steps with the text of their lines.
    struct TextPlan;
    std::vector<TextPart> collectTextParts(const SmartPtr<PSFontResource>& first, const Core::String& text, float size,
                                           float spacing, bool rightToLeft);
    TextPlan planText(const SmartPtr<PSFontResource>& pageResource, const std::vector<TextPart>& parts) const;
    void writeText(const TextPlan& plan, float x, float y);
    // A glyph run's stretch in one resource, worked out before the first byte.
    struct GlyphBlock;
    std::vector<GlyphBlock> planGlyphs(const SmartPtr<PSFontResource>& pageResource, PSGlyphIds& ids,
                                       const std::vector<PointF>& origins);
    void writeGlyphs(const std::vector<GlyphBlock>& blocks);
    bool foldsGlyphTransform() const;
    // The blocks shown at page level, their transform folded into the font.
    void writeFoldedGlyphs(std::vector<GlyphBlock> blocks);
    // Every block, shown or (asOutlines) as glyph outlines added to the current path.
    void writeGlyphBlocks(const std::vector<GlyphBlock>& blocks, bool asOutlines);
    void writeGlyphBlockShown(const GlyphBlock& block, bool first);
    void writeGlyphPieceShown(const GlyphBlock& block, size_t begin, size_t end, bool first);
    void writeGlyphBlockOutlines(const GlyphBlock& block, bool first);
    // How a block of code strings ends: shown in a level of its own, which puts the current point
    // back; so shown with the current point after its glyphs left on the operand stack for a
    // "moveto" after the level; shown in the solid fill colour with the pen left after it for the
    // next; or so shown as the text's last, leaving no path.
    enum class TextBlockEnd : uint8_t { ownLevel, ownLevelPenKept, onward, last };
    void writeTextBlock(const TextPlan& plan, const TextStep& block, float x, float y, TextBlockEnd end);
    // Shows the text block on the operand stack at the current point.
    // With keepPen, the current point after the glyphs is left on the operand stack.
    void showTextBlock(float x, float y, bool atOrigin, bool keepPen);
    void writeTextStrokeAndFill(bool keepPen);
    // The text's fill: a solid colour through the prolog's fill procedure, other paint on the
    // glyph outlines; the block stays on the operand stack for a stroke that follows.
    void writeTextFill(bool strokeFollows, bool keepPen);
    // A fill that puts paint on the page: present and not fully transparent.
    bool textFillPaints() const;

    // Printing options. The document setup carries the first page's, so that a page taken out of
    // the file alone prints with them. A later page writes its own block when its options differ
    // from the setup's (it needs them when taken out alone) or from those the page before it left
    // in force (in the whole file).
    void writePrintingOptions(bool firstPage);
    // One setpagedevice block of `options`, then the custom code when it is switched on.
    void writePrintingOptionsBlock(const SmartPtr<Core::IO::Stream>& stream, const PSPrintingOptions& options);

    SmartPtr<Core::IO::Stream> scriptStream;
    // Finished pages, in order; and the stream each page is written into, reused page after page.
    SmartPtr<Core::IO::SpillStream> pageStore;
    SmartPtr<Core::IO::MemoryStream> pageBuffer;
    SmartPtr<PSGraphicsState> graphicsState;
    // Shared with the fragments and pattern cells this document creates; only the document that
    // made it writes it, so only that one answers for what it holds.
    PSResourceRegistryHandle registry;
    PSPrintingOptions printingOptions;
    PSPrintingOptions writtenPrintingOptions;
    SmartPtr<Core::IO::Stream> outputStream;
    int pageIndex = -1;
    bool printingOptionsChanged = true;
    SmartPtr<ResourceManager> resourceManager;
    // The program the current font's resources were last found for (what it stood for may be a
    // substitute's resource).
    SmartPtr<Fonts::FontProgram> lookedUpProgram;
    std::map<Core::String, Core::String, Core::StringLess> reportedSubstitutions;
    PSSettings settings;
    // Pages whose script reached the temporary file, and the largest page size started: the
    // header describes every page, not only the last.
    int finishedPages = 0;
    SizeF largestPageSize;
    // What the script holds and lacks of what the caller set.
    PSContentState content;
    // Only a started page can be ended, and only once.
    bool pageOpen = false;
    // The options the open page prints with: they count as in force once the page is finished,
    // so an unfinished page that a new startPage discards does not take them along.
    PSPrintingOptions pagePrintingOptions;
    // The first finished page's options, which the document setup carries.
    PSPrintingOptions setupPrintingOptions;
    // After endDocument no page can be started, ended or drawn: the file is complete. Writing it
    // again needs a new output stream (setMergedOutputStream), or the stream would hold two files.
    bool documentEnded = false;
    bool writtenToOutput = false;

private:
    // A primary document draws only on an open page: drawing between pages or after the end
    // would be lost. Sub-documents always draw.
    void requireDrawablePage() const;
    void writeHeader();
    void writeProlog();
    void writePageSize();
    void writePageSizeGuard();
};

} // namespace Drawing::PS
