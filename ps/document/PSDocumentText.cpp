#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "document/PSDocument.h"
#include "fonts/FontScriptIterator.h"
#include "fonts/PSFontResource.h"
#include "syntax/PSLine.h"

#include <algorithm>

namespace Drawing::PS {

namespace {

// A block of code strings is written out before it grows past this many characters; long
// texts arrive in pieces that "append" or "concatarray" join on the operand stack.
constexpr size_t maxPendingLength = 220;

// Kerned pieces are array elements: a number that ends one piece and a number that starts the
// next would run together into one name. With `joinStrings` (compact output) a code string that
// follows another without a number between them continues it: showing "(ab)" moves the pen by the
// same advances as "(a)" and "(b)" one after the other.
void appendPiece(std::string& pending, const std::string& piece, bool kerned, bool joinStrings)
{
    if (kerned && joinStrings && !pending.empty() && pending.back() == ')' && piece.starts_with('(')) {
        pending.pop_back();
        pending.append(piece, 1);
        return;
    }
    if (kerned && !pending.empty() && !piece.empty() && pending.back() != ')' && piece.front() != '(')
        pending += ' ';
    pending += piece;
}

} // namespace

struct PSDocument::TextPart {
    SmartPtr<PSFontResource> resource;
    SmartPtr<PSTextContent> content;
};

struct PSDocument::TextStep {
    enum Kind : uint8_t {
        // "<size> /F<id> Tf" of `resource`.
        Select,
        // "<width> 0 rm2": past a block shown from a saved current point.
        Move,
        // The code strings in `lines`, joined on the operand stack and shown in a level of their
        // own, from the text's origin when `atOrigin`.
        Block,
        // The command lines of shaped runs, as they are.
        Commands,
    };

    Kind kind;
    const PSFontResource* resource = nullptr;
    float width = 0;
    std::vector<std::string> lines;
    bool atOrigin = false;
    // A block of one shaped glyph: where it stands from the pen (y up).
    PSShapedGlyph placement;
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
    if (size == 0 || !state.getTransform().isInvertible()
        || (state.hasFill() && !textFillPaints() && !state.hasStroke()))
        return;
    checkPrimitive(PrimitiveText);
    // Every resource the text needs is found or made before its first byte: a font program that
    // no resource class writes is refused here.
    const SmartPtr<PSFontResource> pageResource =
        content.isFontPending() || !content.getSelectedFont() ? fontResourceFor(text) : content.getSelectedFont();
    const std::vector<TextStep> steps =
        planText(pageResource, collectTextParts(pageResource, text, size, spacing, rightToLeft));
    handleRepeatableParams(PrimitiveText);
    selectTextFont(pageResource);
    writeText(steps, x, y);
}

bool PSDocument::textFillPaints() const
{
    const SmartPtr<Brush>& fill = graphicsState->getFill();
    return fill && fill->getOpacity() != 0;
}

std::vector<PSDocument::TextPart> PSDocument::collectTextParts(const SmartPtr<PSFontResource>& first,
                                                               const Core::String& text, float size, float spacing,
                                                               bool rightToLeft)
{
    std::vector<TextPart> parts;
    // A run starts with the resource the run before it ended with.
    SmartPtr<PSFontResource> resource = first;
    for (Fonts::FontScriptIterator runs(text, rightToLeft); runs.hasMore();) {
        const Fonts::FontScript run = runs.next();
        std::vector<TextPart> runParts;
        Fonts::FontScript rest = run;
        for (;;) {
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
            const SmartPtr<PSFontResource> next = fontResourceFor(rest.getText());
            if (coded == 0 && next == resource)
                Core::raise(Core::UnreacheableCodeException("no font resource can code the text"), __FILE__, __LINE__);
            resource = next;
        }
        parts.insert(rightToLeft ? parts.begin() : parts.end(), runParts.begin(), runParts.end());
    }
    return parts;
}

// Code strings gather into blocks of at most maxPendingLength characters a line; a block ends
// where the resource changes or shaped commands begin. The current point stays where a block
// started (its level restores it), so the next one is moved past it first.
std::vector<PSDocument::TextStep> PSDocument::planText(const SmartPtr<PSFontResource>& pageResource,
                                                       const std::vector<TextPart>& parts) const
{
    std::vector<TextStep> steps;
    std::string pending;
    std::vector<std::string> blockLines;
    bool inCommands = false;
    bool atOrigin = true;
    // Width of the code strings shown since the current point last moved.
    float blockWidth = 0;
    const PSFontResource* selected = pageResource.get();
    // The command lines of shaped runs fill with the solid colour in force ("TjfillKern f"):
    // other paints, and a prolog without the kerning procedures, draw the glyphs as blocks.
    const PSGraphicsState& state = *graphicsState;
    const bool shapedAsCommands = settings.enableKerning && !state.hasStroke()
                                  && (!textFillPaints() || state.getFill()->getBrushType() == BrushTypeSolid);

    const auto writeCommands = [&] {
        steps.push_back(TextStep{TextStep::Commands, nullptr, 0, {std::move(pending)}, false, {}});
        pending.clear();
    };
    const auto closeBlock = [&] {
        if (!pending.empty())
            blockLines.push_back(std::move(pending));
        steps.push_back(TextStep{TextStep::Block, nullptr, 0, std::move(blockLines), atOrigin, {}});
        blockLines.clear();
        pending.clear();
        atOrigin = false;
    };
    const auto blockOpen = [&] { return !inCommands && (!pending.empty() || !blockLines.empty()); };
    const auto movePastBlock = [&] {
        // Widths are sums of advances: finite advances can still add up past what a float holds.
        Core::NumberFormat::requireFinite(blockWidth, "the width of a text");
        if (blockWidth != 0)
            steps.push_back(TextStep{TextStep::Move, nullptr, blockWidth, {}, false, {}});
        blockWidth = 0;
    };

    for (const TextPart& part : parts) {
        if (part.resource.get() != selected) {
            if (inCommands && !pending.empty())
                writeCommands();
            else if (blockOpen())
                closeBlock();
            movePastBlock();
            steps.push_back(TextStep{TextStep::Select, part.resource.get(), 0, {}, false, {}});
            selected = part.resource.get();
            inCommands = false;
        }
        const PSTextContent& text = *part.content;
        if (text.kind == PSTextContent::CodeStrings) {
            for (const std::string& piece : text.pieces) {
                if (inCommands && !pending.empty())
                    writeCommands();
                if (!pending.empty() && pending.size() + piece.size() > maxPendingLength) {
                    blockLines.push_back(std::move(pending));
                    pending = piece;
                } else {
                    appendPiece(pending, piece, settings.enableKerning, settings.compact);
                }
                inCommands = false;
            }
            blockWidth += text.advance;
        } else if (!shapedAsCommands && !text.shaped.empty()) {
            // Each glyph is a block of its own, shown and painted as plain text is.
            if (inCommands && !pending.empty())
                writeCommands();
            else if (blockOpen())
                closeBlock();
            movePastBlock();
            for (const PSShapedGlyph& glyph : text.shaped) {
                steps.push_back(TextStep{TextStep::Block,
                                         nullptr,
                                         0,
                                         {settings.enableKerning ? "(" + glyph.code + ")" : glyph.code},
                                         false,
                                         glyph});
                if (glyph.movesPen)
                    steps.push_back(TextStep{TextStep::Move, nullptr, glyph.penMove, {}, false, {}});
            }
            inCommands = false;
            atOrigin = false;
        } else {
            for (const std::string& piece : text.pieces) {
                if (blockOpen()) {
                    closeBlock();
                    movePastBlock();
                }
                if (!pending.empty() && pending.size() + piece.size() > maxPendingLength) {
                    writeCommands();
                    pending = piece;
                } else {
                    pending += piece;
                }
                inCommands = true;
                atOrigin = false;
            }
        }
    }
    if (inCommands && !pending.empty())
        writeCommands();
    else if (blockOpen())
        closeBlock();
    return steps;
}

void PSDocument::writeText(const std::vector<TextStep>& steps, float x, float y)
{
    // Compact output shows the blocks of a text that only fills in a solid colour one after the
    // other without levels: each moves the pen by the font's own advances, as the default form's
    // single string does, where a move past a restored block would add up the layout's advances.
    const bool plainFill = settings.compact && fillIsPlainSolid() && !graphicsState->hasStroke();
    // Such a text, ending in a block that leaves no path, is drawn as a filled shape is: under the
    // page's flip without a level of its own. The level stays where a further font is selected:
    // the page's selection must stay the one the content state holds.
    const bool frameless =
        plainFill && !steps.empty() && steps.back().kind == TextStep::Block && !steps.back().placement.hasOffset()
        && std::none_of(steps.begin(), steps.end(), [](const TextStep& step) { return step.kind == TextStep::Select; });
    std::optional<PSSaveLevel> level;
    openFrame(level, frameless ? PrimitiveShape : PrimitiveText);
    PSLine origin;
    origin.fixed3(x).character(' ').fixed3(y).text(" m");
    writeLn(scriptStream, origin);
    bool penPastBlock = false;
    for (auto at = steps.begin(); at != steps.end(); ++at) {
        const TextStep& step = *at;
        const bool afterBlockShownOnward = penPastBlock;
        penPastBlock = false;
        switch (step.kind) {
        case TextStep::Select:
            writeFontSelection(*step.resource);
            break;
        case TextStep::Move: {
            if (afterBlockShownOnward)
                break;
            PSLine move;
            move.shortest(step.width).text(" 0 rm2");
            writeLn(scriptStream, move);
            break;
        }
        case TextStep::Block:
            // A block placed off the pen is shown from there in a level that puts the pen back.
            if (step.placement.hasOffset() || (!plainFill && !settings.compact)) {
                writeTextBlock(step, x, y, TextBlockEnd::ownLevel);
            } else if (!plainFill) {
                // Compact output moves past the block to where its glyphs took the pen.
                const bool moveFollows = at + 1 != steps.end() && (at + 1)->kind == TextStep::Move;
                writeTextBlock(step, x, y, moveFollows ? TextBlockEnd::ownLevelPenKept : TextBlockEnd::ownLevel);
                if (moveFollows)
                    writeLn(scriptStream, std::string_view("m2"));
                penPastBlock = moveFollows;
            } else {
                writeTextBlock(step, x, y, &step == &steps.back() ? TextBlockEnd::last : TextBlockEnd::onward);
                penPastBlock = true;
            }
            break;
        case TextStep::Commands:
            for (const std::string& line : step.lines)
                writeLn(scriptStream, std::string_view(line));
            break;
        }
    }
}

// % earlier next -> joined   (for every line after the first)
void PSDocument::writeTextBlock(const TextStep& block, float x, float y, TextBlockEnd end)
{
    const bool kerning = settings.enableKerning;
    // The restore puts the current point back where the block started.
    std::optional<PSSaveLevel> level;
    if (end == TextBlockEnd::ownLevel || end == TextBlockEnd::ownLevelPenKept)
        level.emplace(content, PSSaveLevel::Closing::LineAndBlank);
    if (block.placement.hasOffset()) {
        PSLine offset;
        // The page's y axis points down.
        offset.shortest(block.placement.xOffset).character(' ').shortest(0.0f - block.placement.yOffset).text(" rm2");
        writeLn(scriptStream, offset);
    }
    for (size_t i = 0; i < block.lines.size(); ++i) {
        PSLine line;
        line.character(kerning ? '[' : '(').text(block.lines[i]).character(kerning ? ']' : ')');
        writeLn(scriptStream, line);
        if (i > 0)
            writeLn(scriptStream, std::string_view(kerning ? "concatarray" : "append"));
    }
    if (end == TextBlockEnd::ownLevel || end == TextBlockEnd::ownLevelPenKept)
        showTextBlock(x, y, block.atOrigin, end == TextBlockEnd::ownLevelPenKept);
    else if (end == TextBlockEnd::onward)
        writeLn(scriptStream, std::string_view(kerning ? "TjfillKern" : "show"));
    else
        // Shows and leaves no path, as the fill procedure and the fill of the path left empty do.
        writeLn(scriptStream, std::string_view(kerning ? "TKs" : "Ts"));
}

// % - -> x y   (with keepPen: the current point after the glyphs, taken before a fill or stroke
// ends the path)
void PSDocument::showTextBlock(float x, float y, bool atOrigin, bool keepPen)
{
    if (textFillPaints() || graphicsState->hasStroke()) {
        writeTextStrokeAndFill(keepPen);
        return;
    }
    if (settings.enableKerning) {
        // An array cannot go through Tj; the current point is where the block belongs.
        writeLn(scriptStream, std::string_view("TjfillKern"));
    } else if (atOrigin) {
        PSLine show;
        show.character(' ').shortest(x).character(' ').shortest(y).text(" Tj");
        writeLn(scriptStream, show);
    } else {
        writeLn(scriptStream, std::string_view("currentpoint Tj"));
    }
    if (keepPen)
        writeLn(scriptStream, std::string_view("currentpoint"));
}

void PSDocument::writeTextStrokeAndFill(bool keepPen)
{
    const bool stroke = graphicsState->hasStroke();
    if (textFillPaints()) {
        // With a stroke to follow, the fill runs in its own level.
        if (stroke) {
            const PSSaveLevel level(content);
            writeTextFill(true, false);
        } else {
            writeTextFill(false, keepPen);
        }
    }
    if (stroke) {
        writeLn(scriptStream, std::string_view(settings.enableKerning ? "TjstrokeKern" : "Tjstroke"));
        if (keepPen)
            writeLn(scriptStream, std::string_view("currentpoint"));
        writeStroke();
    }
}

void PSDocument::writeTextFill(bool strokeFollows, bool keepPen)
{
    const bool kerning = settings.enableKerning;
    if (graphicsState->getFill()->getBrushType() == BrushTypeSolid) {
        if (kerning) {
            // TjfillKern consumes its array; the stroke needs it too.
            if (strokeFollows)
                writeLn(scriptStream, std::string_view("dup"));
            writeLn(scriptStream, std::string_view("TjfillKern"));
        } else {
            // Tjfill leaves its string for Tjstroke; without a stroke nothing takes it.
            writeLn(scriptStream, std::string_view("Tjfill"));
            if (!strokeFollows)
                writeLn(scriptStream, std::string_view("pop"));
        }
    } else {
        // A gradient or pattern paints a path: the glyph outlines become the path it fills.
        if (strokeFollows)
            writeLn(scriptStream, std::string_view("dup"));
        writeLn(scriptStream, std::string_view(kerning ? "TjstrokeKern" : "Tjstroke"));
    }
    if (keepPen)
        writeLn(scriptStream, std::string_view("currentpoint"));
    writeFill();
}

} // namespace Drawing::PS
