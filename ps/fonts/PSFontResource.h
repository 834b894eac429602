#pragma once

#include "core/Object.h"
#include "core/SmartPtr.h"
#include "core/Stream.h"

namespace Drawing::PS {

// One PostScript font of a document: the glyphs that its text uses, under one font key.
class PSFontResource : public Core::Object {
public:
    // Writes the font program and its definition under the font key into the resource section.
    virtual void writeResource(SmartPtr<Core::IO::Stream> stream) = 0;
};

} // namespace Drawing::PS
