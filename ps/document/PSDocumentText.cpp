#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "document/PSDocument.h"
#include "document/PSLine.h"
#include "drawing/SolidColorBrush.h"
#include "fonts/FontScriptIterator.h"
#include "fonts/PSFontResource.h"

namespace Drawing::PS {

namespace {

// A block of code strings is written out before it grows past this many characters; long
// texts arrive in pieces that "append" or "concatarray" join on the operand stack.
constexpr size_t maxPendingLength = 220;

// Kerned pieces are array elements: a number that ends one piece and a number that starts the
// next would run together into one name.
void appendPiece(std::string& pending, const std::string& piece, bool kerned)
{
    if (kerned && !pending.empty() && !piece.empty() && pending.back() != ')' && piece.front() != '(')
        pending += ' ';
    pending += piece;
}

} // namespace

struct PSDocument::TextPart {
    SmartPtr<PSFontResource> resource;
    SmartPtr<PSTextContent> content;
};

void PSDocument::drawText(const Core::String& text, int count, float x, float y, float spacing, bool rightToLeft)
{
    if (count == 0)
        return;
    Core::NumberFormat::requireFinite(x, "a text origin");
    Core::NumberFormat::requireFinite(y, "a text origin");
    Core::NumberFormat::requireFinite(spacing, "a text spacing");
    const PSGraphicsState& state = *graphicsState;
    const float size = state.getFont()->getFontSize();
    Core::NumberFormat::requireFinite(size, "a font size");
    // Nothing would show: a font of size 0, a transform without inverse (it flattens the glyphs,
    // which the interpreter then cannot build: undefinedresult), or a fill that paints nothing
    // and no outline.
    if (size == 0 || !state.getTransform().isInvertible() || (state.hasFill() && !textFillPaints() && !state.hasStroke()))
        return;
    handleRepeatableParams(PrimitiveText, text);
    writeText(text, x, y, spacing, rightToLeft);
}

bool PSDocument::textFillPaints() const
{
    const SmartPtr<Brush>& fill = graphicsState->getFill();
    return fill && fill->getOpacity() != 0;
}

std::vector<PSDocument::TextPart> PSDocument::collectTextParts(const Core::String& text, float size, float spacing,
                                                               bool rightToLeft)
{
    std::vector<TextPart> parts;
    for (Fonts::FontScriptIterator runs(text, rightToLeft); runs.hasMore();) {
        const Fonts::FontScript run = runs.next();
        std::vector<TextPart> runParts;
        Fonts::FontScript rest = run;
        for (;;) {
            const SmartPtr<PSFontResource> resource = currentFontResource;
            const int length = rest.getText().length();
            const int coded = resource->getCodedLength(rest);
            if (coded > 0) {
                const Fonts::FontScript taken =
                    coded == length ? rest : Fonts::FontScript(rest.getText().subString(0, coded - 1), run.isRTL());
                TextPart part{resource, resource->getTextContent(taken, size, spacing)};
                part.content->text = taken.getText();
                // A right-to-left run is drawn from its end, so its later part comes first.
                runParts.insert(run.isRTL() ? runParts.begin() : runParts.end(), std::move(part));
            }
            if (coded == length)
                break;
            // The resource has no codes left for the rest of the run: a further one takes it.
            rest = Fonts::FontScript(rest.getText().subString(coded, length - 1), run.isRTL());
            enableCrtFontResource(rest.getText());
            if (coded == 0 && currentFontResource == resource)
                Core::raise(Core::UnreacheableCodeException("no font resource can code the text"), __FILE__, __LINE__);
        }
        parts.insert(rightToLeft ? parts.begin() : parts.end(), runParts.begin(), runParts.end());
    }
    return parts;
}

void PSDocument::writeText(const Core::String& text, float x, float y, float spacing, bool rightToLeft)
{
    writeLn(scriptStream, std::string_view("q"));
    writeTransform();
    PSLine origin;
    origin.fixed3(x).character(' ').fixed3(y).text(" m");
    writeLn(scriptStream, origin);

    // The selection at page level stays the font of this resource: a font that a long text
    // switches to inside its save level ends with it.
    const SmartPtr<PSFontResource> pageResource = currentFontResource;
    const std::vector<TextPart> parts = collectTextParts(text, graphicsState->getFont()->getFontSize(), spacing,
                                                         rightToLeft);
    currentFontResource = pageResource;

    std::string pending;
    bool first = true;
    bool inCommands = false;
    bool atOrigin = true;
    // Width of the code strings shown since the current point last moved.
    float blockWidth = 0;
    const PSFontResource* selected = pageResource.get();

    const auto closeBlock = [&] {
        writeTextContent(pending, first);
        showTextBlock(x, y, atOrigin);
        // The restore puts the current point back where the block started.
        writeLn(scriptStream, std::string_view("Q\n"));
        pending.clear();
        atOrigin = false;
    };
    const auto movePastBlock = [&] {
        if (blockWidth != 0) {
            PSLine move;
            move.shortest(blockWidth).text(" 0 rm2");
            writeLn(scriptStream, move);
        }
        blockWidth = 0;
    };

    for (const TextPart& part : parts) {
        if (part.resource.get() != selected) {
            if (inCommands && !pending.empty()) {
                writeLn(scriptStream, std::string_view(pending));
                pending.clear();
            } else if (!pending.empty()) {
                closeBlock();
            }
            movePastBlock();
            writeFontSelection(*part.resource);
            selected = part.resource.get();
            first = true;
            inCommands = false;
        }
        const PSTextContent& content = *part.content;
        if (content.kind == PSTextContent::CodeStrings) {
            for (const std::string& piece : content.pieces) {
                if (inCommands && !pending.empty()) {
                    writeLn(scriptStream, std::string_view(pending));
                    pending.clear();
                }
                if (!pending.empty() && pending.size() + piece.size() > maxPendingLength) {
                    writeTextContent(pending, first);
                    first = false;
                    pending = piece;
                } else {
                    appendPiece(pending, piece, settings.enableKerning);
                }
                inCommands = false;
            }
            blockWidth += content.advance;
        } else {
            for (const std::string& piece : content.pieces) {
                if (!inCommands && !pending.empty()) {
                    closeBlock();
                    movePastBlock();
                }
                if (!pending.empty() && pending.size() + piece.size() > maxPendingLength) {
                    writeLn(scriptStream, std::string_view(pending));
                    pending = piece;
                } else {
                    pending += piece;
                }
                inCommands = true;
                first = true;
                atOrigin = false;
            }
        }
    }
    if (inCommands && !pending.empty())
        writeLn(scriptStream, std::string_view(pending));
    else if (!pending.empty())
        closeBlock();
    writeLn(scriptStream, std::string_view("Q"));
}

void PSDocument::writeTextContent(const std::string& content, bool first)
{
    const bool kerning = settings.enableKerning;
    if (first)
        writeLn(scriptStream, std::string_view("q"));
    PSLine block;
    block.character(kerning ? '[' : '(').text(content).character(kerning ? ']' : ')');
    writeLn(scriptStream, block);
    // % earlier next -> joined
    if (!first)
        writeLn(scriptStream, std::string_view(kerning ? "concatarray" : "append"));
}

void PSDocument::showTextBlock(float x, float y, bool atOrigin)
{
    if (textFillPaints() || graphicsState->hasStroke()) {
        writeTextStrokeAndFill();
    } else if (settings.enableKerning) {
        // An array cannot go through Tj; the current point is where the block belongs.
        writeLn(scriptStream, std::string_view("TjfillKern"));
    } else if (atOrigin) {
        PSLine show;
        show.character(' ').shortest(x).character(' ').shortest(y).text(" Tj");
        writeLn(scriptStream, show);
    } else {
        writeLn(scriptStream, std::string_view("currentpoint Tj"));
    }
}

void PSDocument::writeTextStrokeAndFill()
{
    const PSGraphicsState& state = *graphicsState;
    const bool fill = textFillPaints();
    const bool stroke = state.hasStroke();
    const bool kerning = settings.enableKerning;
    if (fill) {
        if (stroke)
            writeLn(scriptStream, std::string_view("q"));
        if (dynamic_cast<const SolidColorBrush*>(state.getFill().get())) {
            if (kerning) {
                // TjfillKern consumes its array; the stroke below needs it too.
                if (stroke)
                    writeLn(scriptStream, std::string_view("dup"));
                writeLn(scriptStream, std::string_view("TjfillKern"));
            } else {
                // Tjfill leaves its string for Tjstroke; without a stroke nothing takes it.
                writeLn(scriptStream, std::string_view("Tjfill"));
                if (!stroke)
                    writeLn(scriptStream, std::string_view("pop"));
            }
        } else {
            // A gradient or pattern paints a path: the glyph outlines become the path it fills.
            if (stroke)
                writeLn(scriptStream, std::string_view("dup"));
            writeLn(scriptStream, std::string_view(kerning ? "TjstrokeKern" : "Tjstroke"));
        }
        writeFill();
        if (stroke)
            writeLn(scriptStream, std::string_view("Q"));
    }
    if (stroke) {
        writeLn(scriptStream, std::string_view(kerning ? "TjstrokeKern" : "Tjstroke"));
        writeStroke();
    }
}

} // namespace Drawing::PS
