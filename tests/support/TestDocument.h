#pragma once

#include "kvps.h"
#include "support/Ghostscript.h"

#include <functional>
#include <string>

namespace kvpsTest {

// Builds a whole document into memory: `draw` gets the document after construction and before
// endDocument.
inline std::string documentBytes(const Drawing::PS::PSSettings& settings,
                                 const std::function<void(Drawing::PS::PSDocument&)>& draw)
{
    SmartPtr<Core::IO::MemoryStream> output(new Core::IO::MemoryStream);
    SmartPtr<Drawing::PS::PSDocument> document(new Drawing::PS::PSDocument(output.get(), settings));
    draw(*document);
    document->endDocument();
    const auto& bytes = output->data();
    return std::string(bytes.begin(), bytes.end());
}

// One page of `size` drawn by `draw`.
inline std::string pageBytes(const Drawing::PS::PSSettings& settings, Drawing::SizeF size,
                             const std::function<void(Drawing::PS::PSDocument&)>& draw)
{
    return documentBytes(settings, [&](Drawing::PS::PSDocument& document) {
        document.startPage(size);
        draw(document);
        document.endPage();
    });
}

// The printing-options block with which the document setup ends, after every resource: the
// text from its "<<" to "%%EndSetup"; empty when the setup has none.
inline std::string setupOptionsBlock(const std::string& document)
{
    const size_t end = document.find("%%EndSetup\r\n");
    const size_t start = end == std::string::npos ? end : document.rfind("<<\n\r\n", end);
    return start == std::string::npos ? std::string() : document.substr(start, end - start);
}

// How often `what` occurs in `text`, occurrences not overlapping.
inline size_t occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// The single page of `document`, rendered; an empty raster and a test failure when Ghostscript
// refuses the file or it has another number of pages.
Raster renderedPage(const std::string& document, int dpi = 72);

// What the page script between "%%EndPageSetup" ... "ic" and "%%PageTrailer" of page `page`
// (1-based) holds: the bytes that the drawing calls wrote.
std::string drawnBytes(const std::string& document, int page = 1);

} // namespace kvpsTest
