#pragma once

#include <string>
#include <vector>

namespace kvpsTest {

// Writes small PDF files byte by byte: numbered objects, one page tree, a cross-reference
// table with exact offsets. Content streams and resources are given as PDF text.
class MinimalPdf {
public:
    struct Page {
        std::string content;
        std::string resources;
        std::string mediaBox = "0 0 200 200";
        int rotate = 0;
    };

    // Adds an object and returns its number; `body` is its text without "obj"/"endobj".
    int add(const std::string& body);
    // Adds a stream object: `entries` go into its dictionary beside /Length.
    int addStream(const std::string& entries, const std::string& data);
    void addPage(Page page);
    std::string bytes() const;

private:
    std::vector<std::string> objects;
    std::vector<Page> pages;
};

// Bytes as the hex text of an /ASCIIHexDecode stream.
std::string hexOf(const std::vector<unsigned char>& bytes);

} // namespace kvpsTest
