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
// next would run together into one name.
bool needsSeparator(char earlierEnd, std::string_view piece)
{
    return !piece.empty() && earlierEnd != ')' && piece.front() != '(';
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
        // The code strings in the plan's lines [firstLine, lineEnd), joined on the operand stack
        // and shown in a level of their own, from the text's origin when `atOrigin`.
        Block,
        // The command lines [firstLine, lineEnd) of shaped runs, as they are.
        Commands,
    };

    Kind kind;
    const PSFontResource* resource = nullptr;
    float width = 0;
    size_t firstLine = 0;
    size_t lineEnd = 0;
    bool atOrigin = false;
    // A block of one shaped glyph: where it stands from the pen (y up).
    PSShapedGlyph placement;
};

// The steps of a text and the text of their lines, one line after another in one buffer.
struct PSDocument::TextPlan {
    std::vector<TextStep> steps;
    std::string text;
    std::vector<size_t> lineEnds;

    std::string_view line(size_t index) const noexcept
    {
        const size_t begin = index == 0 ? 0 : lineEnds[index - 1];
        return std::string_view(text).substr(begin, lineEnds[index] - begin);
    }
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
    const TextPlan plan = planText(pageResource, collectTextParts(pageResource, text, size, spacing, rightToLeft));
    handleRepeatableParams(PrimitiveText);
    selectTextFont(pageResource);
    writeText(plan, x, y);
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
        // What is left of the run for the resources still to come.
        Fonts::FontScript rest = runs.next();
        const bool runRTL = rest.isRTL();
        std::vector<TextPart> runParts;
        for (;;) {
            const int length = rest.getText().length();
            const int coded = resource->getCodedLength(rest);
            if (coded > 0) {
                const SmartPtr<PSTextContent> content =
                    coded == length
                        ? resource->getTextContent(rest, size, spacing)
                        : resource->getTextContent(Fonts::FontScript(rest.getText().subString(0, coded - 1), runRTL),
                                                   size, spacing);
                // A right-to-left run is drawn from its end, so its later part comes first.
                runParts.insert(runRTL ? runParts.begin() : runParts.end(), TextPart{resource, content});
            }
            if (coded == length)
                break;
            // The resource has no codes left for the rest of the run: a further one takes it.
            rest = Fonts::FontScript(rest.getText().subString(coded, length - 1), runRTL);
            const SmartPtr<PSFontResource> next = fontResourceFor(rest.getText());
            if (coded == 0 && next == resource)
                Core::raise(Core::UnreacheableCodeException("no font resource can code the text"), __FILE__, __LINE__);
            resource = next;
        }
        parts.insert(rightToLeft ? parts.begin() : parts.end(), std::make_move_iterator(runParts.begin()),
                     std::make_move_iterator(runParts.end()));
    }
    return parts;
}

// Code strings gather into blocks of at most maxPendingLength characters a line; a block ends
// where the resource changes or shaped commands begin. The current point stays where a block
// started (its level restores it), so the next one is moved past it first. The line being
// gathered ("pending") is the end of the plan's text from `lineStart` on.
PSDocument::TextPlan PSDocument::planText(const SmartPtr<PSFontResource>& pageResource,
                                          const std::vector<TextPart>& parts) const
{
    TextPlan plan;
    std::vector<TextStep>& steps = plan.steps;
    std::string& text = plan.text;
    // Room for what a text usually needs, so that the plan grows seldom.
    size_t characters = 0;
    for (const TextPart& part : parts)
        characters += part.content->allPieces().size();
    text.reserve(characters + characters / maxPendingLength + 1);
    plan.lineEnds.reserve(characters / maxPendingLength + 2);
    steps.reserve(2 * parts.size() + 2);
    size_t lineStart = 0;
    // The first line of the block being gathered: lines before it belong to earlier steps.
    size_t blockFirstLine = 0;
    bool inCommands = false;
    bool atOrigin = true;
    // Width of the code strings shown since the current point last moved.
    float blockWidth = 0;
    const PSFontResource* selected = pageResource.get();
    const bool kerning = settings.enableKerning;
    // With kerning, compact output lets a code string that follows another without a number
    // between them continue it: showing "(ab)" moves the pen by the same advances as "(a)" and
    // "(b)" one after the other.
    const bool joinStrings = kerning && settings.compact;
    // The command lines of shaped runs fill with the solid colour in force ("TjfillKern f"):
    // other paints, and a prolog without the kerning procedures, draw the glyphs as blocks.
    const PSGraphicsState& state = *graphicsState;
    const bool shapedAsCommands =
        kerning && !state.hasStroke() && (!textFillPaints() || state.getFill()->getBrushType() == BrushTypeSolid);

    const auto pendingLength = [&] { return text.size() - lineStart; };
    const auto endLine = [&] {
        plan.lineEnds.push_back(text.size());
        lineStart = text.size();
    };
    const auto addLinesStep = [&](TextStep::Kind kind, bool fromOrigin) {
        steps.push_back(TextStep{kind, nullptr, 0, blockFirstLine, plan.lineEnds.size(), fromOrigin, {}});
        blockFirstLine = plan.lineEnds.size();
    };
    const auto writeCommands = [&] {
        endLine();
        addLinesStep(TextStep::Commands, false);
    };
    const auto closeBlock = [&] {
        if (pendingLength() != 0)
            endLine();
        addLinesStep(TextStep::Block, atOrigin);
        atOrigin = false;
    };
    const auto blockOpen = [&] {
        return !inCommands && (pendingLength() != 0 || plan.lineEnds.size() != blockFirstLine);
    };
    const auto movePastBlock = [&] {
        // Widths are sums of advances: finite advances can still add up past what a float holds.
        Core::NumberFormat::requireFinite(blockWidth, "the width of a text");
        if (blockWidth != 0)
            steps.push_back(TextStep{TextStep::Move, nullptr, blockWidth, 0, 0, false, {}});
        blockWidth = 0;
    };
    // The pieces of a code-string run, copied in stretches: a stretch ends only where a line
    // ends or a separator goes between two pieces.
    const auto addCodeStrings = [&](const PSTextContent& run) {
        const std::string_view all = run.allPieces();
        // The pieces from `stretch` on are not copied yet; the line holds `carried` characters
        // before them.
        size_t stretch = 0;
        size_t carried = pendingLength();
        size_t begin = 0;
        for (size_t i = 0; i < run.pieceCount(); begin = run.pieceEnd(i), ++i) {
            const size_t length = run.pieceEnd(i) - begin;
            const size_t pending = carried + (begin - stretch);
            if (pending != 0 && pending + length > maxPendingLength) {
                text.append(all.substr(stretch, begin - stretch));
                endLine();
                stretch = begin;
                carried = 0;
            } else if (joinStrings && pending != 0 && (begin != stretch ? all[begin - 1] : text.back()) == ')'
                       && all[begin] == '(') {
                // The earlier string goes on: its ")" and this piece's "(" are left out.
                if (begin != stretch)
                    text.append(all.substr(stretch, begin - 1 - stretch));
                else
                    text.pop_back();
                stretch = begin + 1;
                carried = pendingLength();
            } else if (kerning && pending != 0
                       && needsSeparator(begin != stretch ? all[begin - 1] : text.back(), all.substr(begin, length))) {
                text.append(all.substr(stretch, begin - stretch));
                text += ' ';
                stretch = begin;
                carried = pendingLength();
            }
        }
        text.append(all.substr(stretch));
    };

    for (const TextPart& part : parts) {
        if (part.resource.get() != selected) {
            if (inCommands && pendingLength() != 0)
                writeCommands();
            else if (blockOpen())
                closeBlock();
            movePastBlock();
            steps.push_back(TextStep{TextStep::Select, part.resource.get(), 0, 0, 0, false, {}});
            selected = part.resource.get();
            inCommands = false;
        }
        const PSTextContent& run = *part.content;
        if (run.kind == PSTextContent::CodeStrings) {
            if (run.pieceCount() != 0) {
                if (inCommands && pendingLength() != 0)
                    writeCommands();
                inCommands = false;
                addCodeStrings(run);
            }
            blockWidth += run.advance;
        } else if (!shapedAsCommands && !run.shaped.empty()) {
            // Each glyph is a block of its own, shown and painted as plain text is.
            if (inCommands && pendingLength() != 0)
                writeCommands();
            else if (blockOpen())
                closeBlock();
            movePastBlock();
            for (const PSShapedGlyph& glyph : run.shaped) {
                if (kerning)
                    text += '(';
                text += glyph.code;
                if (kerning)
                    text += ')';
                endLine();
                steps.push_back(
                    TextStep{TextStep::Block, nullptr, 0, blockFirstLine, plan.lineEnds.size(), false, glyph});
                blockFirstLine = plan.lineEnds.size();
                if (glyph.movesPen)
                    steps.push_back(TextStep{TextStep::Move, nullptr, glyph.penMove, 0, 0, false, {}});
            }
            inCommands = false;
            atOrigin = false;
        } else {
            for (size_t i = 0; i < run.pieceCount(); ++i) {
                const std::string_view piece = run.piece(i);
                if (blockOpen()) {
                    closeBlock();
                    movePastBlock();
                }
                if (pendingLength() != 0 && pendingLength() + piece.size() > maxPendingLength)
                    writeCommands();
                text += piece;
                inCommands = true;
                atOrigin = false;
            }
        }
    }
    if (inCommands && pendingLength() != 0)
        writeCommands();
    else if (blockOpen())
        closeBlock();
    return plan;
}

void PSDocument::writeText(const TextPlan& plan, float x, float y)
{
    // Compact output shows the blocks of a text that only fills in a solid colour one after the
    // other without levels: each moves the pen by the font's own advances, as the default form's
    // single string does, where a move past a restored block would add up the layout's advances.
    const bool plainFill = settings.compact && fillIsPlainSolid() && !graphicsState->hasStroke();
    // Such a text, ending in a block that leaves no path, is drawn as a filled shape is: under the
    // page's flip without a level of its own. The level stays where a further font is selected:
    // the page's selection must stay the one the content state holds.
    const bool frameless = plainFill && !plan.steps.empty() && plan.steps.back().kind == TextStep::Block
                           && !plan.steps.back().placement.hasOffset()
                           && std::none_of(plan.steps.begin(), plan.steps.end(),
                                           [](const TextStep& step) { return step.kind == TextStep::Select; });
    std::optional<PSSaveLevel> level;
    openFrame(level, frameless ? PrimitiveShape : PrimitiveText);
    PSLine origin;
    origin.fixed3(x).character(' ').fixed3(y).text(" m");
    writeLn(scriptStream, origin);
    bool penPastBlock = false;
    for (auto at = plan.steps.begin(); at != plan.steps.end(); ++at) {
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
                writeTextBlock(plan, step, x, y, TextBlockEnd::ownLevel);
            } else if (!plainFill) {
                // Compact output moves past the block to where its glyphs took the pen.
                const bool moveFollows = at + 1 != plan.steps.end() && (at + 1)->kind == TextStep::Move;
                writeTextBlock(plan, step, x, y, moveFollows ? TextBlockEnd::ownLevelPenKept : TextBlockEnd::ownLevel);
                if (moveFollows)
                    writeLn(scriptStream, std::string_view("m2"));
                penPastBlock = moveFollows;
            } else {
                writeTextBlock(plan, step, x, y,
                               &step == &plan.steps.back() ? TextBlockEnd::last : TextBlockEnd::onward);
                penPastBlock = true;
            }
            break;
        case TextStep::Commands:
            for (size_t i = step.firstLine; i < step.lineEnd; ++i)
                writeLn(scriptStream, plan.line(i));
            break;
        }
    }
}

// % earlier next -> joined   (for every line after the first)
void PSDocument::writeTextBlock(const TextPlan& plan, const TextStep& block, float x, float y, TextBlockEnd end)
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
    for (size_t i = block.firstLine; i < block.lineEnd; ++i) {
        PSLine line;
        line.character(kerning ? '[' : '(').text(plan.line(i)).character(kerning ? ']' : ')');
        writeLn(scriptStream, line);
        if (i > block.firstLine)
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
