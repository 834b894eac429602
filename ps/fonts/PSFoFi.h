#pragma once

// poppler's FoFi font converters, for the font resources' sources only. Their headers use
// size_t and the export macro without including what defines them, so these come first.
#include <cstddef>
#include <poppler_private_export.h>

#include <fofi/FoFiTrueType.h>
#include <fofi/FoFiType1C.h>
#include <goo/GooString.h>
#include <goo/gmem.h>

#include <string>

namespace Drawing::PS::PSFoFi {

// The converters' output function: appends what they write to the std::string `text` points to.
inline void appendTo(void* text, const char* data, size_t length)
{
    static_cast<std::string*>(text)->append(data, length);
}

} // namespace Drawing::PS::PSFoFi
