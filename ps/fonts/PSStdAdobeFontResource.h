#pragma once

#include "fonts/PSFontResource.h"

namespace Drawing::PS {

// A resident standard font: no program is written, only a copy of the interpreter's font whose
// Encoding lists the glyphs the text used, in the order of their codes.
class PSStdAdobeFontResource : public PSFontResource {
public:
    PSStdAdobeFontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program, Core::String familyName,
                           bool kerning);

    void writeResource(SmartPtr<Core::IO::Stream> stream) override;
    bool is16Bit() const override { return false; }
};

} // namespace Drawing::PS
