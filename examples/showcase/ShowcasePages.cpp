/*
 * Holds the showcase's ordered list of pages, each a size paired with the function that draws it,
 * and a helper that reads a whole file into memory.
 */
#include "ShowcasePages.h"

#include <fstream>
#include <iterator>
#include <string>

namespace Showcase {

namespace {

const Drawing::SizeF a4Portrait(595, 842);
const Drawing::SizeF letterLandscape(792, 612);

} // namespace

const std::vector<Page>& pages()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<Page> all = {
        {letterLandscape, drawTitlePage},   {a4Portrait, drawVectorPage}, {a4Portrait, drawTextPage},
        {a4Portrait, drawImagePage},        {a4Portrait, drawPaintPage},  {a4Portrait, drawTrueTypePage},
        {a4Portrait, drawRealDocumentPage}, {a4Portrait, drawType1Page},  {a4Portrait, drawConvertedFontPage},
    };
    return all;
}

Core::ByteArray fileBytes(const char* path)
{
    // Binary mode keeps line-ending bytes unchanged. A file that cannot be opened yields no bytes
    // rather than an error.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Core::ByteArray(std::string_view(bytes));
}

} // namespace Showcase
