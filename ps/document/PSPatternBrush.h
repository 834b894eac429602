#pragma once

#include "document/PSDocumentFragment.h"

namespace Drawing::PS {

// The cell of a tiling pattern: a fragment whose recording becomes the PaintProc of a coloured
// tiling pattern (PatternType 1) instead of a procedure of its own. The distinct class tells the
// pattern writer a cell from a fragment.
class PSPatternBrush : public PSDocumentFragment {
public:
    using PSDocumentFragment::PSDocumentFragment;
    ~PSPatternBrush() override;

    // "tile_" and the fragment name, so that a cell and a fragment of the same content never
    // define the same name.
    Core::String getPatternName();
    static Core::String patternNameOf(const Core::String& key);
    // A cell without area paints nothing and is never registered.
    bool isEmptyCell() const noexcept { return !(getWidth() > 0) || !(getHeight() > 0); }
    // The named procedure that leaves the pattern dictionary on the operand stack. The PaintProc
    // pops the dictionary (read-only once made) and runs the cell in userdict, so that the names
    // the cell defines (its own gradient and pattern selections) can be defined.
    // `body` is the cell's content registered under `key`.
    void writePattern(Core::IO::Stream& stream, const Core::String& key, const std::string& body) const;
};

} // namespace Drawing::PS
