#include "support/Ghostscript.h"
#include "support/RandomDrawing.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;
using namespace kvpsTest::RandomDrawing;

namespace {

// Renders small and coarse: the property is that Ghostscript accepts the file, not the pixels.
constexpr int dpi = 18;

// The document with only page `index` of `pages` kept: what a page-extraction tool produces.
std::string withOnlyPage(const std::string& document, const std::vector<std::string>& pages, size_t index)
{
    const size_t first = document.find(pages.front());
    const size_t trailer = document.rfind("%%Trailer");
    return document.substr(0, first) + pages[index] + document.substr(trailer);
}

int pixelsFor(float points)
{
    return static_cast<int>(std::lround(points * dpi / 72.0f));
}

// Both language levels, kerning on and off. KVPS_RANDOM_SEEDS="first-last" chooses the seeds
// (scripts/random-documents.sh runs many); seeds 1 to 40 otherwise.
std::vector<Case> seeds()
{
    unsigned first = 1;
    unsigned last = 40;
    if (const char* range = std::getenv("KVPS_RANDOM_SEEDS")) {
        if (std::sscanf(range, "%u-%u", &first, &last) != 2 || first > last) {
            std::fprintf(stderr, "KVPS_RANDOM_SEEDS is not first-last: %s\n", range);
            std::exit(2);
        }
    }
    std::vector<Case> cases;
    for (unsigned seed = first; seed <= last; ++seed)
        cases.push_back(Case{seed, seed % 2 ? 2 : 3, seed % 4 != 3});
    return cases;
}

class Documents : public testing::TestWithParam<Case> {};

} // namespace

// Random drawing sequences through the public interface give files that Ghostscript runs
// without a message, with every page at its own size; each page stands alone and renders the
// same when it is taken out of the document.
TEST_P(Documents, RendersWithoutErrorAndPagesStandAlone)
{
    const GeneratedDocument document = generate(GetParam());
    const std::string& bytes = document.bytes;

    EXPECT_FALSE(hasNonFiniteNumber(bytes)) << "a non-finite number reached the output";

    // The header describes the largest page, and comment lines stay within the DSC limit.
    float width = 0;
    float height = 0;
    for (const SizeF& size : document.pageSizes) {
        width = std::max(width, size.width);
        height = std::max(height, size.height);
    }
    EXPECT_NE(bytes.find("%%BoundingBox: 0 0 " + std::to_string(static_cast<int>(width)) + " "
                         + std::to_string(static_cast<int>(height)) + "\r\n"),
              std::string::npos);
    const std::regex longComment("(^|\n)%%[^\r\n]{254}");
    EXPECT_FALSE(std::regex_search(bytes, longComment)) << "a comment line longer than 255 characters";

    const std::vector<std::string> pages = pageScripts(bytes);
    ASSERT_EQ(pages.size(), document.pageSizes.size());
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const std::string& page = pages[p];
        EXPECT_EQ(page.rfind("%%Page:" + std::to_string(p + 1) + " " + std::to_string(p + 1) + "\r\n", 0), 0u);
        EXPECT_NE(page.find("%%BeginPageSetup"), std::string::npos);
        EXPECT_NE(page.find("setpagedevice"), std::string::npos) << "the page does not make sure of its size";
        EXPECT_GE(page.size(), 20u);
        EXPECT_EQ(page.substr(page.size() - 20), "%%PageTrailer\r\nshp\r\n");
        EXPECT_TRUE(balancedSaves(page));
    }

    const kvpsTest::RenderResult whole = kvpsTest::render(bytes, dpi);
    ASSERT_EQ(whole.error, "");
    ASSERT_EQ(whole.pages.size(), document.pageSizes.size());
    for (size_t p = 0; p < whole.pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_NEAR(whole.pages[p].width, pixelsFor(document.pageSizes[p].width), 1);
        EXPECT_NEAR(whole.pages[p].height, pixelsFor(document.pageSizes[p].height), 1);
    }

    // Each page alone, later ones drawn with state that earlier pages set.
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1) + " alone");
        const kvpsTest::RenderResult alone = kvpsTest::render(withOnlyPage(bytes, pages, p), dpi);
        ASSERT_EQ(alone.error, "");
        ASSERT_EQ(alone.pages.size(), 1u);
        EXPECT_EQ(alone.pages[0].width, whole.pages[p].width);
        EXPECT_EQ(alone.pages[0].height, whole.pages[p].height);
        EXPECT_TRUE(alone.pages[0].rgb == whole.pages[p].rgb) << "the page draws differently alone";
    }
}

INSTANTIATE_TEST_SUITE_P(PSRandomDrawing, Documents, testing::ValuesIn(seeds()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return "Seed" + std::to_string(info.param.seed) + "Level"
                                    + std::to_string(info.param.level) + (info.param.kerning ? "Kerning" : "");
                         });
