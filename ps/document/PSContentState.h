#pragma once

#include "core/SmartPtr.h"
#include "core/Stream.h"
#include "document/PSStrokeParameters.h"
#include "document/PSWrittenStroke.h"
#include "drawing/Brush.h"
#include "drawing/Font.h"
#include "drawing/Matrix.h"
#include "drawing/Path.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Drawing::PS {

class PSContentState;
class PSFontResource;
class PSGraphicsState;

// One save level ("q" … "Q"), closed when the object leaves its scope. A level left by an
// exception is not closed then (writing more to a stream that just failed would only fail
// again); it stays on record, and the end of the page or of the fragment's procedure closes it.
// A refused call never leaves one: its checks come before its first byte.
class PSSaveLevel {
public:
    enum class Closing : uint8_t {
        Line,
        // "Q" and an empty line: how a text block ends.
        LineAndBlank,
    };

    explicit PSSaveLevel(PSContentState& content, Closing closing = Closing::Line);
    // A level whose first lines (line ends included) are `opening`: they go out in one write
    // with its "q", as a primitive's transform does.
    PSSaveLevel(PSContentState& content, std::string_view opening);
    PSSaveLevel(const PSSaveLevel&) = delete;
    PSSaveLevel& operator=(const PSSaveLevel&) = delete;
    ~PSSaveLevel() noexcept(false);

private:
    PSContentState& content;
    Closing closing;
    int exceptionsAtOpen;
};

// What the script of a page (or of a sub-document) holds, set against what the caller last set
// (PSGraphicsState): the fill, clip and font that still have to reach page level, the colour and
// font resource in force there, the last transform line and stroke parameters written, how deep
// the save levels nest and whether a fragment's clip level is open. Every writer asks here
// instead of keeping a record of its own, so a value is written once and a level is closed by
// the object that opened it.
//
// A fill, clip or font counts as changed when it differs from the last one set on the page (a
// null fill or font leaves that one on record); the first of each on a page always counts.
class PSContentState {
public:
    // `compact`: stroke parameters are written only when they change, level by level
    // (PSWrittenStroke), and a page may draw under its flip in one level (openFlipLevel).
    explicit PSContentState(bool compact = false);
    PSContentState(const PSContentState&);
    PSContentState& operator=(const PSContentState&);
    ~PSContentState();

    // A page starts on `script`: nothing is written on it yet and nothing is pending. The font
    // resource, transform line and stroke parameter texts of earlier pages stay on record: each
    // primitive writes its own transform and stroke within its save level. The stroke
    // parameters that compact output recorded as held by the page's levels do not.
    void beginPage(SmartPtr<Core::IO::Stream> script);
    // What the caller set on an earlier page and is still in force becomes pending, so that the
    // page writes its own state and stands alone. The initial white fill was never written on
    // the first page either, so it stays unwritten.
    void carryOver(const PSGraphicsState& state);
    Core::IO::Stream& script() const { return *scriptStream; }

    // -- the caller's setters --
    void fillSet(const SmartPtr<Brush>& brush);
    void fontSet(const SmartPtr<Font>& font);
    // `current` is the clip in force before `paths` replaces it.
    void clipSet(const Core::Vector<SmartPtr<Path>>& current, const Core::Vector<SmartPtr<Path>>& paths);
    // The clip a new page of rectangle `page` starts with: the caller's clip when the page before
    // set one that starts with this very rectangle, else the rectangle alone.
    Core::Vector<SmartPtr<Path>> pageClip(const Core::Vector<SmartPtr<Path>>& current, const SmartPtr<Path>& page);

    // -- what a primitive writes at page level before its own save level --
    // The solid colour to write for the caller's `fill`, or null; a pending fill that is not
    // solid is written by the shape itself. Either way the fill no longer counts as pending.
    SmartPtr<Brush> takePendingFill(const SmartPtr<Brush>& fill);
    // Whether the clip is pending; it no longer is afterwards.
    bool takePendingClip();
    bool isFontPending() const noexcept { return fontPending; }
    void fontWritten() noexcept { fontPending = false; }
    // The font stays, but its program was replaced: it has to be selected again.
    void fontProgramChanged() noexcept
    {
        fontPending = true;
        transformedFont = nullptr;
    }

    // The solid colour that page level holds (null: the interpreter's own).
    const SmartPtr<Brush>& getWrittenFill() const noexcept { return writtenFill; }
    const SmartPtr<PSFontResource>& getSelectedFont() const noexcept { return selectedFont; }
    void setSelectedFont(SmartPtr<PSFontResource> resource);

    // -- the font of compact glyph runs whose transform is folded into it --
    // Whether page level holds `resource` selected under `matrix` ("selectfont": the size, the
    // text's flip and the run's linear transform); any other selection or change of font ends it.
    bool holdsTransformedFont(const PSFontResource& resource, const Matrix& matrix) const noexcept
    {
        return transformedFont == &resource && transformedFontMatrix == matrix;
    }
    // Records that selection; text selects its plain font again after it (the font is pending).
    void transformedFontSelected(const PSFontResource& resource, const Matrix& matrix) noexcept;

    // -- texts reused while their values stay the same --
    // "[a b c d e f] cm" and CR LF, the shortest decimal of each float: three decimals would turn
    // small scales (units of 0.01 mm, EMUs) into wrong or zero matrices.
    std::string_view transformLine(const Matrix& m);
    std::string_view strokeParametersFor(const Stroke& stroke)
    {
        return compact ? writtenStroke.textFor(stroke) : strokeParameters.textFor(stroke);
    }
    // Whether the innermost level holds stroke parameters, or a cap, that the script wrote (in
    // compact output; never otherwise).
    bool holdsStrokeParameters() const { return writtenStroke.holdsAny(); }
    bool holdsLineCap() const { return writtenStroke.holdsCap(); }

    // -- save levels (see PSSaveLevel) --
    int getSaveDepth() const noexcept { return saveDepth; }
    // A fragment narrows the clip of the place it is drawn at inside a level of its own, which
    // stays open from one clip change to the next and until the procedure ends.
    void openClipLevel();
    // True when a clip level was open and is now closed.
    bool closeClipLevel();
    // Closes whatever a failed write left open, so that the page still ends balanced.
    void closeOpenLevels();
    // The text that closes the levels still open, for a recording that ends as it stands.
    std::string closingText() const;
    bool isClipLevelOpen() const noexcept { return clipLevelOpen; }

    // -- the flip level of compact output --
    // A level at page level that holds the page's flip ("[1 0 0 -1 0 h] cm"), in which
    // primitives drawn under the caller's identity transform need no transform of their own.
    // The colour, font and stroke parameters written inside it are lost when it closes.
    void openFlipLevel(const Matrix& flip);
    bool isFlipLevelOpen() const noexcept { return flipLevelDepth > 0; }
    // Closes the flip level (and any level a failed write left inside it). The font selected
    // inside it becomes pending again; the colour written inside it is returned, for the caller
    // to write again at page level (a stroke without paint of its own draws in it), or null.
    SmartPtr<Brush> closeFlipLevel();

private:
    friend class PSSaveLevel;
    // "q", then `following` as it is, in one write.
    void save(std::string_view following = {});
    void restore(PSSaveLevel::Closing closing);

    SmartPtr<Core::IO::Stream> scriptStream;
    bool compact = false;
    int saveDepth = 0;
    // The depth the flip level opened at, 0 while none is open; what page level held then.
    int flipLevelDepth = 0;
    SmartPtr<Brush> fillOutsideFlipLevel;
    SmartPtr<PSFontResource> fontOutsideFlipLevel;
    bool fontSelectedInFlipLevel = false;
    bool clipLevelOpen = false;

    bool fillPending = false;
    bool clipPending = false;
    bool fontPending = false;
    bool fillSetByCaller = false;
    SmartPtr<Brush> lastFill;
    Core::Vector<SmartPtr<Path>> lastClip;
    SmartPtr<Font> lastFont;

    SmartPtr<Brush> writtenFill;
    SmartPtr<PSFontResource> selectedFont;
    // Null while no transformed selection holds; the registry keeps the resource alive.
    const PSFontResource* transformedFont = nullptr;
    Matrix transformedFontMatrix;

    Matrix transformLineMatrix;
    std::string transformText;
    PSStrokeParameters strokeParameters;
    PSWrittenStroke writtenStroke;
};

} // namespace Drawing::PS
