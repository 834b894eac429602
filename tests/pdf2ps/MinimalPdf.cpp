/*
 * Collects object bodies and pages and writes them out as one whole PDF. Added objects keep the
 * numbers they were given, so a page's resources can name them. The page tree, the pages and the
 * catalog are numbered after them on a copy, so the same document can be written again or
 * extended.
 */
#include "pdf2ps/MinimalPdf.h"

#include <cstdio>

namespace kvpsTest {

int MinimalPdf::add(const std::string& body)
{
    objects.push_back(body);
    return static_cast<int>(objects.size());
}

int MinimalPdf::addStream(const std::string& entries, const std::string& data)
{
    return add("<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
}

void MinimalPdf::addPage(Page page)
{
    pages.push_back(std::move(page));
}

std::string MinimalPdf::bytes() const
{
    std::vector<std::string> all = objects;
    // The tree's number is fixed before the pages, which name it as /Parent; its body waits until
    // theirs are known. With two added objects and one page, the tree is 3, the content 4, the
    // page 5 and the catalog 6.
    const int pagesNumber = static_cast<int>(all.size()) + 1;
    all.emplace_back();
    std::string kids;
    for (const Page& page : pages) {
        all.push_back("<< /Length " + std::to_string(page.content.size()) + " >>\nstream\n" + page.content
                      + "\nendstream");
        const int contentNumber = static_cast<int>(all.size());
        all.push_back("<< /Type /Page /Parent " + std::to_string(pagesNumber) + " 0 R /MediaBox [" + page.mediaBox
                      + "] /Rotate " + std::to_string(page.rotate) + " /Resources << " + page.resources
                      + " >> /Contents " + std::to_string(contentNumber) + " 0 R >>");
        kids += std::to_string(all.size()) + " 0 R ";
    }
    all[pagesNumber - 1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
    all.push_back("<< /Type /Catalog /Pages " + std::to_string(pagesNumber) + " 0 R >>");
    const int catalogNumber = static_cast<int>(all.size());

    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t index = 0; index < all.size(); ++index) {
        offsets.push_back(out.size());
        out += std::to_string(index + 1) + " 0 obj\n" + all[index] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(all.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char entry[24];
        // A cross-reference entry must take exactly 20 bytes, so the space before the newline
        // counts.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(all.size() + 1) + " /Root " + std::to_string(catalogNumber)
           + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string hexOf(const std::vector<unsigned char>& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    // The closing > is the filter's end-of-data mark: {255, 0} gives ff00>.
    return text + ">";
}

} // namespace kvpsTest
