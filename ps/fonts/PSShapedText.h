#pragma once

#include "core/SmartPtr.h"
#include "core/String.h"
#include "fonts/FontProgram.h"
#include "fonts/PSTextContent.h"

#include <functional>
#include <string>

namespace Drawing::PS {

// The command lines that place every glyph of a run that needs shaping, in visual order, for
// the TrueType resources. `appendCode` appends a shaped glyph's code string body (no
// parentheses) and gives the glyph its code where the resource hands codes out.
SmartPtr<PSTextContent> shapedTextContent(const Fonts::FontProgram& program, const Core::String& run, bool rightToLeft,
                                          float size,
                                          const std::function<void(std::string& code, int glyph)>& appendCode);

} // namespace Drawing::PS
