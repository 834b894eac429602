#pragma once

#include "kvps.h"

#include <functional>
#include <regex>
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

// The creation date is the one moving part of a document.
inline std::string withoutDate(const std::string& document)
{
    return std::regex_replace(document, std::regex("%%CreationDate:[0-9]+/[0-9]+/[0-9]+\r\n"),
                              "%%CreationDate:D/M/Y\r\n");
}

// What the page script between "%%EndPageSetup" ... "ic" and "%%PageTrailer" of page `page`
// (1-based) holds: the bytes that the drawing calls wrote.
std::string drawnBytes(const std::string& document, int page = 1);

} // namespace kvpsTest
