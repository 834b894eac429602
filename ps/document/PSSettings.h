#pragma once

namespace Drawing::PS {

// How a document is written; fixed at construction.
struct PSSettings {
    // Kerning procedures in the prolog and kerned text arrays.
    bool enableKerning = true;
    // PostScript language level: 2 or 3.
    int languageLevel = 2;
    // The same drawing in fewer bytes: LF line ends, a page's flip written once while the
    // caller's transform is the identity, stroke parameters only when they change and an
    // ellipse as one call of a prolog procedure. Off, the output is the framed form, in which
    // every primitive writes its whole state.
    bool compact = false;
};

} // namespace Drawing::PS
