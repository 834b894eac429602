#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "document/PSAdjustedGlyphArray.h"
#include "document/PSDocument.h"
#include "fonts/FontProgram.h"
#include "fonts/PSFontResource.h"
#include "syntax/PSLine.h"
#include "syntax/PSSyntax.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Glyph runs: glyphs given by id, each at an origin of its own.
namespace Drawing::PS {

namespace {

// A displacement array holds at most this many glyphs: its numbers stand on the operand stack while
// it is built, and printers allow 500 entries there.
constexpr size_t maxGlyphsPerShow = 200;

std::vector<int> checkedGlyphIds(const std::vector<uint32_t>& glyphIds, const Fonts::FontProgram& program)
{
    const auto count = static_cast<uint32_t>(std::max(program.getGlyphCount(), 0));
    std::vector<int> ids;
    ids.reserve(glyphIds.size());
    for (const uint32_t glyph : glyphIds) {
        if (glyph >= count)
            Core::raise(Core::InvalidArgumentException(Core::String("glyph id " + std::to_string(glyph)
                                                                    + " is outside a font program of "
                                                                    + std::to_string(count) + " glyphs")),
                        __FILE__, __LINE__);
        ids.push_back(static_cast<int>(glyph));
    }
    return ids;
}

} // namespace

// The caller's glyph ids, of the font's own program, and the same glyphs in the program of a
// resource that stands in for it (the resident substitute of a program that cannot be written),
// found there by glyph name; NoGlyph where the substitute has no glyph of that name.
class PSDocument::PSGlyphIds {
public:
    PSGlyphIds(std::vector<int> ids, SmartPtr<Fonts::FontProgram> program)
        : ids(std::move(ids)), program(std::move(program))
    {}

    size_t size() const noexcept { return ids.size(); }

    const std::vector<int>& in(const Fonts::FontProgram& other)
    {
        if (&other == program.get())
            return ids;
        if (mappedFor != &other) {
            mapped.clear();
            for (const int glyph : ids)
                mapped.push_back(other.getGlyphIdByName(program->getGlyphName(glyph)));
            mappedFor = &other;
        }
        return mapped;
    }

private:
    std::vector<int> ids;
    SmartPtr<Fonts::FontProgram> program;
    std::vector<int> mapped;
    const Fonts::FontProgram* mappedFor = nullptr;
};

struct PSDocument::GlyphBlock {
    // Selected before the block when another resource is in force.
    const PSFontResource* resource = nullptr;
    // One code string body, origin and flag per glyph shown; follows[i]: origin i lies where
    // glyph i - 1 left the pen.
    std::vector<std::string> codes;
    std::vector<PointF> origins;
    std::vector<bool> follows;
    // How far each glyph moves the pen, in the space of the origins.
    std::vector<PointF> advances;
    // The codes are hex digits, shown as hex strings.
    bool hex = false;
};

void PSDocument::drawGlyphs(const std::vector<uint32_t>& glyphIds, const std::vector<PointF>& origins)
{
    if (glyphIds.size() != origins.size())
        Core::raise(Core::InvalidArgumentException(Core::String("a glyph run of " + std::to_string(glyphIds.size())
                                                                + " glyphs with " + std::to_string(origins.size())
                                                                + " origins")),
                    __FILE__, __LINE__);
    for (const PointF& origin : origins) {
        Core::NumberFormat::requireFinite(origin.x, "a glyph origin");
        Core::NumberFormat::requireFinite(origin.y, "a glyph origin");
    }
    if (glyphIds.empty())
        return;
    const PSGraphicsState& state = *graphicsState;
    const SmartPtr<Font>& font = state.getFont();
    if (!font)
        Core::throwNullPointer("a glyph run without a font");
    const SmartPtr<Fonts::FontProgram> program = resourceManager->getFont(font);
    PSGlyphIds ids(checkedGlyphIds(glyphIds, *program), program);
    // Nothing would show, as for text.
    if (font->getFontSize() == 0 || !state.getTransform().isInvertible()
        || (state.hasFill() && !textFillPaints() && !state.hasStroke()))
        return;
    checkPrimitive(PrimitiveText);
    const SmartPtr<PSFontResource> pageResource = content.isFontPending() || !content.getSelectedFont()
                                                      ? fontResourceForGlyphs(ids, 0)
                                                      : content.getSelectedFont();
    std::vector<GlyphBlock> blocks = planGlyphs(pageResource, ids, origins);
    handleRepeatableParams(PrimitiveText);
    if (foldsGlyphTransform()) {
        writeFoldedGlyphs(std::move(blocks));
        return;
    }
    selectTextFont(pageResource);
    writeGlyphs(blocks);
}

// Compact pages: a run that is only shown (a solid fill or none, no stroke) under a transform
// other than the page's flip needs no level of its own. The transform's linear part goes into the
// font matrix and the origins into page space; displacements, taken between the origins, are
// then page space too, as show reads them. Outlines keep their level: a paint or a line width is
// given in the run's space.
bool PSDocument::foldsGlyphTransform() const
{
    const PSGraphicsState& state = *graphicsState;
    if (!settings.compact || !pageStore || content.getSaveDepth() != 0 || state.hasStroke()
        || state.getTransform() == state.pageFlip())
        return false;
    return !textFillPaints() || state.getFill()->getBrushType() == BrushTypeSolid;
}

// % /key [matrix] selectfont -> -   % /key scale selectfont -> -   (once while the resource and
// matrix hold)
void PSDocument::writeFoldedGlyphs(std::vector<GlyphBlock> blocks)
{
    const Matrix& transform = graphicsState->getTransform();
    const float size = graphicsState->getFont()->getFontSize();
    // The prolog's Tf flips the font for the page's y axis; the run's transform follows.
    const Matrix linear(transform.getScaleX(), transform.getShearY(), transform.getShearX(), transform.getScaleY(), 0,
                        0);
    Matrix fontMatrix(size, 0, 0, -size, 0, 0);
    fontMatrix.multiply(linear, MatrixOrderAppend);
    bool first = true;
    for (GlyphBlock& block : blocks) {
        if (!content.holdsTransformedFont(*block.resource, fontMatrix)) {
            PSLine line;
            line.text("/F").integer(block.resource->getId()).character(' ');
            // A scale alone is the number itself.
            if (fontMatrix.getShearX() == 0 && fontMatrix.getShearY() == 0
                && fontMatrix.getScaleX() == fontMatrix.getScaleY())
                line.shortest(fontMatrix.getScaleX());
            else
                PSSyntax::appendMatrix(line, fontMatrix);
            line.text(" selectfont");
            writeLn(scriptStream, line);
            content.transformedFontSelected(*block.resource, fontMatrix);
        }
        for (PointF& origin : block.origins)
            transform.transformPoint(origin.x, origin.y);
        for (PointF& advance : block.advances)
            linear.transformPoint(advance.x, advance.y);
        writeGlyphBlockShown(block, first);
        first = false;
    }
}

SmartPtr<PSFontResource> PSDocument::fontResourceForGlyphs(PSGlyphIds& ids, size_t from)
{
    return fontResourceTaking([&](PSFontResource& resource) {
        const std::vector<int>& glyphs = ids.in(*resource.getFontProgram());
        const std::vector<int> rest(glyphs.begin() + static_cast<std::ptrdiff_t>(from), glyphs.end());
        return resource.addGlyphs(rest) != PSFontResource::AddTextResult::Full;
    });
}

// Each resource takes the glyphs it has codes for, from the first on; the next takes the rest.
std::vector<PSDocument::GlyphBlock> PSDocument::planGlyphs(const SmartPtr<PSFontResource>& pageResource,
                                                           PSGlyphIds& ids, const std::vector<PointF>& origins)
{
    std::vector<GlyphBlock> blocks;
    const float size = graphicsState->getFont()->getFontSize();
    SmartPtr<PSFontResource> resource = pageResource;
    size_t from = 0;
    for (;;) {
        const Fonts::FontProgram& program = *resource->getFontProgram();
        const std::vector<int>& glyphs = ids.in(program);
        std::vector<int> rest(glyphs.begin() + static_cast<std::ptrdiff_t>(from), glyphs.end());
        const size_t coded = resource->getCodedGlyphCount(rest);
        rest.resize(coded);
        const std::vector<std::string> codes = resource->getGlyphCodes(rest);
        const int unitsPerEm = program.getMetrics().unitsPerEm > 0 ? program.getMetrics().unitsPerEm : 1000;
        GlyphBlock block;
        block.resource = resource.get();
        // Compact: a two-byte code in four hex digits instead of up to eight characters of octal
        // escapes.
        block.hex = settings.compact && resource->is16Bit();
        // Where the glyph before left the pen; none before the first.
        float penX = std::numeric_limits<float>::quiet_NaN();
        float penY = penX;
        for (size_t k = 0; k < coded; ++k) {
            if (codes[k].empty())
                continue;
            const PointF& origin = origins[from + k];
            block.follows.push_back(std::fabs(origin.x - penX) <= followTolerance
                                    && std::fabs(origin.y - penY) <= followTolerance);
            if (block.hex) {
                std::string& code = block.codes.emplace_back();
                const int given = resource->getTwoByteCode(rest[k]);
                PSSyntax::appendHexByte(code, static_cast<uint8_t>(given >> 8));
                PSSyntax::appendHexByte(code, static_cast<uint8_t>(given));
            } else {
                block.codes.push_back(codes[k]);
            }
            block.origins.push_back(origin);
            const float advance = program.getGlyphAdvance(rest[k]) * size / static_cast<float>(unitsPerEm);
            block.advances.emplace_back(advance, 0.0f);
            penX = origin.x + advance;
            penY = origin.y;
        }
        if (!block.codes.empty())
            blocks.push_back(std::move(block));
        from += coded;
        if (from == ids.size())
            return blocks;
        // The resource has no codes left for the rest of the run: a further one takes it.
        const SmartPtr<PSFontResource> next = fontResourceForGlyphs(ids, from);
        if (coded == 0 && next == resource)
            Core::raise(Core::UnreacheableCodeException("no font resource can code the glyphs"), __FILE__, __LINE__);
        resource = next;
    }
}

// Painted as text is: a solid fill by showing the glyphs (in a level of its own when a stroke
// follows, which then starts from the same font and point), no fill at all by showing them in the
// colour in force; any other fill and the stroke on the glyph outlines.
void PSDocument::writeGlyphs(const std::vector<GlyphBlock>& blocks)
{
    const PSGraphicsState& state = *graphicsState;
    const bool stroke = state.hasStroke();
    const bool fillPaints = textFillPaints();
    const bool solidFill = fillPaints && state.getFill()->getBrushType() == BrushTypeSolid;
    // No glyph the font can show: nothing to paint.
    if (blocks.empty())
        return;
    std::optional<PSSaveLevel> level;
    openFrame(level, PrimitiveText);
    if (solidFill && stroke) {
        const PSSaveLevel fill(content);
        writeGlyphBlocks(blocks, false);
    } else if (solidFill || (!fillPaints && !stroke)) {
        writeGlyphBlocks(blocks, false);
    }
    if (solidFill) {
        if (stroke) {
            writeGlyphBlocks(blocks, true);
            writeStroke();
        }
    } else if (fillPaints || stroke) {
        writeGlyphBlocks(blocks, true);
        writeFillThenStroke();
    }
}

void PSDocument::writeGlyphBlocks(const std::vector<GlyphBlock>& blocks, bool asOutlines)
{
    const PSFontResource* inForce = content.getSelectedFont().get();
    bool first = true;
    for (const GlyphBlock& block : blocks) {
        if (block.resource != inForce) {
            writeFontSelection(*block.resource);
            inForce = block.resource;
        }
        if (asOutlines)
            writeGlyphBlockOutlines(block, first);
        else
            writeGlyphBlockShown(block, first);
        first = false;
    }
}

namespace {

// % x y m -> -   (the run's first move starts a new path)   % x y m2 -> -
void writeMove(PSLine& line, const PointF& origin, bool first)
{
    line.fixed3(origin.x).character(' ').fixed3(origin.y).text(first ? " m\r\n" : " m2\r\n");
}

// The code strings of glyphs begin .. end - 1 as one string on the operand stack, in lines of at
// most maxGlyphLineLength characters; hex strings for hex codes. The default form joins a string a
// line with append; compact output breaks the one string inside it (a hex string skips the line
// end, a literal one a backslash before it).
// % (a) (b) append -> (ab)
void writeCodeStrings(Core::IO::Stream& stream, const std::vector<std::string>& codes, size_t begin, size_t end,
                      bool hex, bool breakInside)
{
    std::string body;
    bool firstLine = true;
    const auto flush = [&](bool last) {
        PSLine line;
        if (firstLine || !breakInside)
            line.character(hex ? '<' : '(');
        line.text(body);
        if (last || !breakInside)
            line.character(hex ? '>' : ')');
        if (breakInside)
            line.text(last ? "\r\n" : hex ? "\r\n" : "\\\r\n");
        else
            line.text(firstLine ? "\r\n" : "\r\nappend\r\n");
        line.writeTo(stream);
        body.clear();
        firstLine = false;
    };
    for (size_t i = begin; i < end; ++i) {
        const std::string& code = codes[i];
        if (!body.empty() && body.size() + code.size() > maxGlyphLineLength) {
            flush(false);
            // A line that begins with "%" reads as a comment to a document manager.
            if (breakInside && !hex && code.front() == '%') {
                PSSyntax::appendOctalEscape(body, static_cast<uint8_t>('%'));
                body.append(code, 1);
                continue;
            }
        }
        body += code;
    }
    flush(true);
}

} // namespace

// % string [dx dy ...] xyshow -> -   (xshow: [dx ...]; each glyph's displacement to the next)
// % [string dx string ...] Ta -> -   (compact output: glyphs that mostly follow, on one baseline)
// A long block is shown in pieces of at most maxGlyphsPerShow glyphs, each from its own origin.
void PSDocument::writeGlyphBlockShown(const GlyphBlock& block, bool first)
{
    const size_t count = block.origins.size();
    for (size_t begin = 0; begin < count; begin += maxGlyphsPerShow)
        writeGlyphPieceShown(block, begin, std::min(count, begin + maxGlyphsPerShow), first && begin == 0);
}

void PSDocument::writeGlyphPieceShown(const GlyphBlock& block, size_t begin, size_t end, bool first)
{
    PSLine move;
    writeMove(move, block.origins[begin], first);
    move.writeTo(*scriptStream);
    bool followsAll = true;
    bool oneBaseline = true;
    for (size_t i = begin + 1; i < end; ++i) {
        followsAll = followsAll && block.follows[i];
        oneBaseline = oneBaseline && thousandths(block.origins[i].y) == thousandths(block.origins[begin].y);
    }
    if (!followsAll && settings.compact) {
        const size_t count = end - begin;
        const GlyphPiece piece{std::span<const std::string>(block.codes).subspan(begin, count),
                               std::span<const PointF>(block.origins).subspan(begin, count),
                               std::span<const PointF>(block.advances).subspan(begin, count), block.hex};
        if (const std::optional<std::string> adjusted = adjustedGlyphArray(piece)) {
            writeLn(scriptStream, std::string_view(*adjusted));
            return;
        }
    }
    writeCodeStrings(*scriptStream, block.codes, begin, end, block.hex, settings.compact);
    if (followsAll) {
        writeLn(scriptStream, std::string_view("show"));
        return;
    }
    std::string numbers = "[";
    bool lineStart = true;
    char buffer[Core::NumberFormat::maxChars];
    const auto appendDisplacement = [&](int64_t value) {
        if (numbers.size() > maxGlyphLineLength) {
            numbers += "\r\n";
            scriptStream->writeBytes(reinterpret_cast<const uint8_t*>(numbers.data()), numbers.size());
            numbers.clear();
        } else if (!lineStart) {
            numbers += ' ';
        }
        numbers.append(buffer, Core::NumberFormat::fixed3(buffer, static_cast<double>(value) / 1000.0));
        lineStart = false;
    };
    // The last glyph's displacement moves only the current point, which nothing reads.
    for (size_t i = begin; i < end; ++i) {
        const bool last = i + 1 == end;
        appendDisplacement(last ? 0 : thousandths(block.origins[i + 1].x) - thousandths(block.origins[i].x));
        if (!oneBaseline)
            appendDisplacement(last ? 0 : thousandths(block.origins[i + 1].y) - thousandths(block.origins[i].y));
    }
    numbers += oneBaseline ? "]\r\nxshow" : "]\r\nxyshow";
    writeLn(scriptStream, std::string_view(numbers));
}

// % string Tjstroke -> -   (the outlines join the current path; one string per stretch of glyphs
// that follow one another)
void PSDocument::writeGlyphBlockOutlines(const GlyphBlock& block, bool first)
{
    const size_t count = block.codes.size();
    size_t begin = 0;
    while (begin < count) {
        size_t end = begin + 1;
        while (end < count && block.follows[end])
            ++end;
        PSLine move;
        writeMove(move, block.origins[begin], first && begin == 0);
        move.writeTo(*scriptStream);
        writeCodeStrings(*scriptStream, block.codes, begin, end, block.hex, settings.compact);
        writeLn(scriptStream, std::string_view("Tjstroke"));
        begin = end;
    }
}

} // namespace Drawing::PS
