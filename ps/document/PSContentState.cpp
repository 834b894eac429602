/*
 * Tracks which fill, clip and font changes a script still lacks, and writes the lines that open
 * and close its save levels. The setters compare a new value with the one on record and raise a
 * pending flag; the take functions clear the flag as they hand the change to the writer. Clip and
 * flip levels are built on save and restore, which keep the depth counter in step with the stream.
 * beginPage has to supply that stream before a level is opened.
 */
#include "document/PSContentState.h"

#include "core/Exception.h"
#include "document/PSGraphicsState.h"
#include "fonts/PSFontResource.h"
#include "syntax/PSLine.h"
#include "syntax/PSSyntax.h"

#include <exception>

namespace Drawing::PS {

namespace {

// A null on either side counts as a difference, even two nulls, so fontSet marks a change whenever
// it is given null.
bool sameFont(const SmartPtr<Font>& a, const SmartPtr<Font>& b)
{
    return a && b && a->getFontFamily().compare(b->getFontFamily()) == 0 && a->getFontSize() == b->getFontSize()
           && a->getFontStyle() == b->getFontStyle() && a->getFontWeight() == b->getFontWeight();
}

void writeLine(Core::IO::Stream& stream, std::string_view line)
{
    stream.writeBytes(reinterpret_cast<const uint8_t*>(line.data()), line.size());
}

// Whole lines, line end included: written as they are.
constexpr std::string_view saveLine = "q\r\n";
constexpr std::string_view restoreLine = "Q\r\n";
constexpr std::string_view restoreAndBlankLine = "Q\n\r\n";

} // namespace

PSContentState::PSContentState(bool compact) : compact(compact) {}
PSContentState::PSContentState(const PSContentState&) = default;
PSContentState& PSContentState::operator=(const PSContentState&) = default;
PSContentState::~PSContentState() = default;

void PSContentState::beginPage(SmartPtr<Core::IO::Stream> script)
{
    // The depth restarts at zero without a byte going to the earlier stream, so levels still open
    // there have to be closed before this call.
    scriptStream = std::move(script);
    saveDepth = 0;
    clipLevelOpen = false;
    flipLevelDepth = 0;
    fontSelectedInFlipLevel = false;
    transformedFont = nullptr;
    writtenStroke.reset();
    // fillSetByCaller is left as it is: carryOver needs it to tell a fill the caller chose from
    // the initial one.
    fillPending = clipPending = fontPending = false;
    lastFill.reset();
    lastClip.clear();
    lastFont.reset();
    writtenFill.reset();
}

// Has to run after beginPage, which would clear the flags and records set here.
void PSContentState::carryOver(const PSGraphicsState& state)
{
    if (state.getFill() && fillSetByCaller) {
        lastFill = state.getFill();
        fillPending = true;
    }
    if (state.getFont()) {
        lastFont = state.getFont();
        fontPending = true;
        transformedFont = nullptr;
    }
    if (!state.getClip().empty() && !state.clipIsPageRectangle()) {
        lastClip = state.getClip();
        clipPending = true;
    }
}

void PSContentState::fillSet(const SmartPtr<Brush>& brush)
{
    fillSetByCaller = true;
    // An equal brush leaves the flag untouched, so a change that has not been written yet stays
    // pending.
    if (lastFill && brush && Brush::compare(lastFill, brush))
        return;
    if (brush)
        lastFill = brush;
    // Even a null fill leaves a change pending: a later equal fill is written again.
    fillPending = true;
}

void PSContentState::fontSet(const SmartPtr<Font>& font)
{
    if (sameFont(lastFont, font))
        return;
    if (font)
        lastFont = font;
    fontPending = true;
    transformedFont = nullptr;
}

// After beginPage has emptied lastClip, the first clip counts as a change even when it equals the
// one in force. An empty new list counts as one too, and empties the record again.
void PSContentState::clipSet(const Core::Vector<SmartPtr<Path>>& current, const Core::Vector<SmartPtr<Path>>& paths)
{
    if (!lastClip.empty() && !paths.empty() && pathListsEqual(current, paths))
        return;
    lastClip = paths;
    clipPending = true;
}

// Reads lastClip, so it has to run before beginPage clears it; after that the result is the page
// rectangle alone.
Core::Vector<SmartPtr<Path>> PSContentState::pageClip(const Core::Vector<SmartPtr<Path>>& current,
                                                      const SmartPtr<Path>& page)
{
    // The clip on record equals the current one path by path whenever it is not empty.
    if (!lastClip.empty() && page && pathsEqual(page, lastClip.front()))
        return current;
    return {page};
}

void PSContentState::setSelectedFont(SmartPtr<PSFontResource> resource)
{
    selectedFont = std::move(resource);
    transformedFont = nullptr;
    if (isFlipLevelOpen())
        fontSelectedInFlipLevel = true;
}

void PSContentState::transformedFontSelected(const PSFontResource& resource, const Matrix& matrix) noexcept
{
    transformedFont = &resource;
    transformedFontMatrix = matrix;
    fontPending = true;
}

SmartPtr<Brush> PSContentState::takePendingFill(const SmartPtr<Brush>& fill)
{
    // A null fill returns before the flag is cleared, so the pending change waits for the next
    // call with a brush.
    if (!fill || !fillPending)
        return nullptr;
    fillPending = false;
    // writtenFill keeps its earlier colour here, because a brush that is not solid puts no colour
    // at page level.
    if (fill->getBrushType() != BrushTypeSolid)
        return nullptr;
    writtenFill = lastFill;
    return lastFill;
}

bool PSContentState::takePendingClip()
{
    const bool pending = clipPending;
    clipPending = false;
    return pending;
}

// The view points into transformText and holds only until a call with another matrix rewrites it.
// The empty check covers the first call, when the default transformLineMatrix could equal m with
// no text behind it.
std::string_view PSContentState::transformLine(const Matrix& m)
{
    if (transformText.empty() || !(m == transformLineMatrix)) {
        PSLine line;
        PSSyntax::appendMatrix(line, m);
        line.text(" cm\r\n");
        transformText.assign(line.view());
        transformLineMatrix = m;
    }
    return transformText;
}

void PSContentState::openClipLevel()
{
    save();
    clipLevelOpen = true;
}

bool PSContentState::closeClipLevel()
{
    if (!clipLevelOpen)
        return false;
    // restore closes the innermost level, so levels opened after the clip level have to be closed
    // first. If the write throws, the flag stays set and the level stays on record.
    restore(PSSaveLevel::Closing::Line);
    clipLevelOpen = false;
    return true;
}

void PSContentState::closeOpenLevels()
{
    while (saveDepth > 0)
        restore(PSSaveLevel::Closing::Line);
    clipLevelOpen = false;
    flipLevelDepth = 0;
    transformedFont = nullptr;
}

void PSContentState::openFlipLevel(const Matrix& flip)
{
    save();
    // Taken after save, so a level opened from depth 0 records 1 and zero can stand for "none
    // open".
    flipLevelDepth = saveDepth;
    fillOutsideFlipLevel = writtenFill;
    fontOutsideFlipLevel = selectedFont;
    fontSelectedInFlipLevel = false;
    const std::string_view line = transformLine(flip);
    scriptStream->writeBytes(reinterpret_cast<const uint8_t*>(line.data()), line.size());
}

SmartPtr<Brush> PSContentState::closeFlipLevel()
{
    if (!isFlipLevelOpen())
        return nullptr;
    // With the flip level at depth 1 and a failed write that left depth 3, three restores bring
    // the depth to 0; the last one closes the flip level itself.
    while (saveDepth >= flipLevelDepth)
        restore(PSSaveLevel::Closing::Line);
    flipLevelDepth = 0;
    if (fontSelectedInFlipLevel) {
        selectedFont = fontOutsideFlipLevel;
        fontPending = true;
        transformedFont = nullptr;
    }
    // writtenFill goes on naming the inner colour, which is true of page level again only once the
    // caller has written the returned brush there.
    if (!writtenFill || Brush::compare(fillOutsideFlipLevel, writtenFill))
        return nullptr;
    return writtenFill;
}

// Leaves the depth and the stream alone: at depth 2 it gives two "Q" lines, and both levels still
// count as open.
std::string PSContentState::closingText() const
{
    std::string text;
    for (int level = saveDepth; level > 0; --level)
        text.append(restoreLine);
    return text;
}

void PSContentState::save(std::string_view following)
{
    if (following.empty()) {
        writeLine(*scriptStream, saveLine);
    } else {
        PSLine line;
        line.text(saveLine).text(following).writeTo(*scriptStream);
    }
    // Counted only after the write, so a "q" that failed to go out leaves no level to close.
    ++saveDepth;
    // Only compact output records what its levels hold.
    if (compact)
        writtenStroke.save();
}

void PSContentState::restore(PSSaveLevel::Closing closing)
{
    if (saveDepth == 0)
        Core::raise(Core::UnreacheableCodeException("a save level closed that was never opened"), __FILE__, __LINE__);
    writeLine(*scriptStream, closing == PSSaveLevel::Closing::Line ? restoreLine : restoreAndBlankLine);
    --saveDepth;
    // Has to mirror the condition in save, or the stroke record would hold a different number of
    // levels than the script.
    if (compact)
        writtenStroke.restore();
}

PSSaveLevel::PSSaveLevel(PSContentState& content, Closing closing)
    : content(content), closing(closing), exceptionsAtOpen(std::uncaught_exceptions())
{
    content.save();
}

PSSaveLevel::PSSaveLevel(PSContentState& content, std::string_view opening)
    : content(content), closing(Closing::Line), exceptionsAtOpen(std::uncaught_exceptions())
{
    content.save(opening);
}

// Comparing counts lets a level opened during unwinding still close: opened at count 1 and left
// normally, it finds 1 again. Opened at 0 and left by an exception, it finds 1 and writes nothing.
// noexcept(false) lets a failed restore reach the caller instead of ending the program.
PSSaveLevel::~PSSaveLevel() noexcept(false)
{
    if (std::uncaught_exceptions() == exceptionsAtOpen)
        content.restore(closing);
}

} // namespace Drawing::PS
