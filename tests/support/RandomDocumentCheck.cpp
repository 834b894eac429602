/*
 * Judges a generated PostScript document and returns its first fault as text, or an empty string.
 * The document is split into page scripts, its text is checked, and only when that passes is it
 * rendered by Ghostscript, first whole and then page by page. The order matters beyond speed: the
 * rendering checks index pages and page sizes together, relying on the text checks having found
 * equally many of both.
 */
#include "support/RandomDocumentCheck.h"

#include "support/Ghostscript.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <regex>
#include <string>
#include <vector>

using namespace Drawing;
using namespace kvpsTest::RandomDrawing;

namespace kvpsTest::RandomDocumentCheck {

namespace {

// Renders small and coarse: the property is that Ghostscript accepts the file, not the pixels.
constexpr int dpi = 18;

// The document with only page `index` of `pages` kept: what a page-extraction tool produces.
std::string withOnlyPage(const std::string& document, const std::vector<std::string>& pages, size_t index)
{
    // Everything before the first page is kept, so the prologue survives along with the chosen
    // page and the trailer. `pages` must not be empty, and its entries must come from this
    // document.
    const size_t first = document.find(pages.front());
    const size_t trailer = document.rfind("%%Trailer");
    return document.substr(0, first) + pages[index] + document.substr(trailer);
}

int pixelsFor(float points)
{
    // At 18 dpi, 72.5 points is 18.125 pixels and rounds to 18.
    return static_cast<int>(std::lround(points * dpi / 72.0f));
}

std::string onPage(size_t index, const std::string& fault)
{
    return "page " + std::to_string(index + 1) + ": " + fault;
}

std::string structureFault(const GeneratedDocument& document, const std::vector<std::string>& pages)
{
    const std::string& bytes = document.bytes;
    if (hasNonFiniteNumber(bytes))
        return "a non-finite number reached the output";
    float width = 0;
    float height = 0;
    // Width and height are maximised separately: pages of 100 x 140 and 140 x 100 call for a box
    // of 140 x 140, which neither page has.
    for (const SizeF& size : document.pageSizes) {
        width = std::max(width, size.width);
        height = std::max(height, size.height);
    }
    if (bytes.find("%%BoundingBox: 0 0 " + std::to_string(static_cast<int>(width)) + " "
                   + std::to_string(static_cast<int>(height)) + "\r\n")
        == std::string::npos)
        return "the header does not describe the largest page";
    // The two percent signs and 254 further characters make 256, the first length over the limit.
    static const std::regex longComment("(^|\n)%%[^\r\n]{254}");
    if (std::regex_search(bytes, longComment))
        return "a comment line longer than 255 characters";
    if (pages.size() != document.pageSizes.size())
        return "the file holds " + std::to_string(pages.size()) + " of " + std::to_string(document.pageSizes.size())
               + " pages";
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::string& page = pages[p];
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; page 2 must open with "%%Page:2 2".
        if (page.rfind("%%Page:" + std::to_string(p + 1) + " " + std::to_string(p + 1) + "\r\n", 0) != 0)
            return onPage(p, "its comment is not numbered in order");
        if (page.find("%%BeginPageSetup") == std::string::npos || page.find("setpagedevice") == std::string::npos)
            return onPage(p, "no page setup that makes sure of its size");
        if (!page.ends_with("%%PageTrailer\r\nshp\r\n"))
            return onPage(p, "it does not end with its trailer");
        if (!balancedSaves(page))
            return onPage(p, "its save levels do not balance");
    }
    return "";
}

std::string renderingFault(const GeneratedDocument& document, const std::vector<std::string>& pages)
{
    const RenderResult whole = render(document.bytes, dpi);
    if (!whole.error.empty())
        return "Ghostscript: " + whole.error;
    // The loop below indexes pageSizes by rendered page, so the counts have to agree first.
    if (whole.pages.size() != document.pageSizes.size())
        return "Ghostscript rendered " + std::to_string(whole.pages.size()) + " pages";
    for (size_t p = 0; p < whole.pages.size(); ++p) {
        // One pixel of difference is allowed, as the renderer may round a fractional size another
        // way.
        if (std::abs(whole.pages[p].width - pixelsFor(document.pageSizes[p].width)) > 1
            || std::abs(whole.pages[p].height - pixelsFor(document.pageSizes[p].height)) > 1)
            return onPage(p, "rendered at another size");
    }
    // Each page alone, later ones drawn with state that earlier pages set.
    for (size_t p = 0; p < pages.size(); ++p) {
        const RenderResult alone = render(withOnlyPage(document.bytes, pages, p), dpi);
        if (!alone.error.empty())
            return onPage(p, "alone, Ghostscript: " + alone.error);
        // The pixels must match byte for byte: a page relying on state left by an earlier one
        // would differ here even if Ghostscript reported no error.
        if (alone.pages.size() != 1 || alone.pages[0].width != whole.pages[p].width
            || alone.pages[0].height != whole.pages[p].height || alone.pages[0].rgb != whole.pages[p].rgb)
            return onPage(p, "it draws differently alone");
    }
    return "";
}

} // namespace

std::string faultOf(const Case& c, const CallSelection* only)
{
    GeneratedDocument document;
    // An exception while drawing counts as a fault of the document, including the logic_error the
    // generator throws when a call that should be refused is accepted.
    try {
        document = generate(c, only);
    } catch (const std::exception& failure) {
        return std::string("drawing raised: ") + failure.what();
    }
    const std::vector<std::string> pages = pageScripts(document.bytes);
    const std::string fault = structureFault(document, pages);
    return fault.empty() ? renderingFault(document, pages) : fault;
}

} // namespace kvpsTest::RandomDocumentCheck
