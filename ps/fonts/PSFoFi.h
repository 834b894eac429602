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

// What a converter writes, appended to `text`. A line of the converter's that starts with "%%" or
// "%!" gets a space before it, as a Type 1 program's own lines do: a font's string that the
// converter breaks across lines can start one ("%%Page:" would split the page for page-extraction
// tools). The converter's first line, its header comment, stays as it is.
class Output {
public:
    explicit Output(std::string& text) : text(text), start(text.size()) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // The converters' output function; `output` is an Output.
    static void append(void* output, const char* data, size_t length)
    {
        static_cast<Output*>(output)->add(data, length);
    }

private:
    void add(const char* data, size_t length);

    std::string& text;
    const size_t start;
};

} // namespace Drawing::PS::PSFoFi
