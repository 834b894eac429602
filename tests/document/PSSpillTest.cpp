/*
 * Draws the same six-page PostScript document under different memory limits and checks that moving
 * pages and images into temporary files changes neither the output nor what is left on disk. The
 * drawing helper feeds both tests. The first compares each spilled document byte for byte with one
 * kept in memory, at language levels 2 and 3. The second makes the output stream fail, or passes
 * none, and expects an exception with no files left. File counts are taken before the document is
 * ended, and clean-up is checked once it has been destroyed.
 */
#include "image/PSImageTestSupport.h"
#include "support/FixedClock.h"
#include "support/PrivateTempDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

constexpr int pageCount = 6;

// Noise, so that Flate cannot shrink an image below the small caps of these tests.
SmartPtr<Image> noiseImage(int seed)
{
    std::vector<uint8_t> pixels(40 * 30 * 3);
    // The generator is deterministic, so a seed gives the same pixels each time. The state must
    // not start at zero, since shifts and XORs would then yield only zeros; seeds 0 to 5 and 100
    // all avoid that.
    uint32_t state = 2463534242u + static_cast<uint32_t>(seed) * 7919u;
    for (uint8_t& value : pixels) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        value = static_cast<uint8_t>(state);
    }
    const std::string identifier = "noise-" + std::to_string(seed);
    return kvpsImageTest::rasterImage(40, 30, ColorSpace::rgb(), std::move(pixels), {}, identifier.c_str());
}

// Pages of different lengths, each with an image of its own and one that every page shares. The
// images are made anew for every document and dropped after their page: only the document's
// encoded text can carry them to the end.
void drawPages(PSDocument& document)
{
    for (int page = 0; page < pageCount; ++page) {
        document.startPage(SizeF(200, 200));
        document.setFill(new SolidColorBrush(new RGBColor(page * 40, 0, 0)));
        // The inclusive bound gives page 0 one rectangle, page 1 31 and page 5 151, so no page is
        // empty and a small page cap is reached at different points.
        for (int n = 0; n <= page * 30; ++n)
            document.drawRectangle(static_cast<float>(n), static_cast<float>(page), 5, 5, 0, 0);
        // Seed 100 comes back on each page as a new object with equal pixels and the same
        // identifier.
        for (const int seed : {page, 100}) {
            const SmartPtr<Image> image = noiseImage(seed);
            document.drawImage(image, 10, 10, 40, 30, 0);
            // A count of one means that only the local pointer still holds the image, so its
            // pixels are freed at the end of this pass.
            EXPECT_EQ(image->getRefCount(), 1) << "the document keeps the encoded text, not the pixels";
        }
        document.endPage();
    }
}

struct Written {
    std::string bytes;
    size_t filesBeforeEnd;
};

Written writeDocument(const PSSettings& settings, PSMemoryLimits limits,
                      const kvpsTest::PrivateTempDirectory& temporary)
{
    // Both documents of a comparison must see the same time, or a date in the output could make
    // their bytes differ.
    const kvpsTest::FixedClock clock;
    SmartPtr<Core::IO::MemoryStream> output(new Core::IO::MemoryStream);
    Written written;
    {
        PSDocument document(output.get(), settings, limits);
        drawPages(document);
        // Counted before endDocument, while the spilled text is still waiting to be copied to the
        // output.
        written.filesBeforeEnd = temporary.files().size();
        for (const auto& file : temporary.files()) {
            struct stat info {};
            EXPECT_EQ(::stat(file.c_str(), &info), 0);
            // The mask drops the file type bits, leaving the permissions: read and write for the
            // owner, nothing for others.
            EXPECT_EQ(info.st_mode & 0777, 0600u) << "a temporary file is private";
        }
        document.endDocument();
    }
    written.bytes.assign(output->data().begin(), output->data().end());
    return written;
}

TEST(PSDocumentSpill, PagesAndImagesPastTheCapComeOutCompleteAndInOrder)
{
    const kvpsTest::PrivateTempDirectory temporary;
    ASSERT_TRUE(temporary.made());
    for (const int level : {2, 3}) {
        SCOPED_TRACE(level);
        PSSettings settings;
        settings.languageLevel = level;
        const Written inMemory = writeDocument(settings, PSMemoryLimits(), temporary);
        EXPECT_EQ(inMemory.filesBeforeEnd, 0u) << "a short document needs no temporary file";
        // The resources in key order, after the procedures, as the writer makes them from the pixels.
        std::vector<SmartPtr<Image>> images;
        for (int page = 0; page < pageCount; ++page)
            images.push_back(noiseImage(page));
        // The shared image goes last although it is first drawn on page 0: the expected order is 0
        // to 5, then 100, not the order of first use.
        images.push_back(noiseImage(100));
        const std::string resources = kvpsImageTest::arrayResources(
            level == 3 ? ImageEncodeType::FlateASCII85 : ImageEncodeType::ASCII85, images);
        EXPECT_NE(inMemory.bytes.find(resources), std::string::npos);
        EXPECT_EQ(kvpsTest::occurrences(inMemory.bytes, "%%Page:"), static_cast<size_t>(pageCount));

        const struct {
            const char* name;
            // The first limit is for page text and the second for image text. Each kind that
            // passes its limit adds one file, however many pages or images it holds.
            PSMemoryLimits limits;
            size_t files;
        } cases[] = {
            {"nothing in memory", {0, 0}, 2},
            {"one byte of each", {1, 1}, 2},
            {"a page and an image in memory", {3000, 9000}, 2},
            {"pages only spill", {3000, size_t{64} << 20}, 1},
            {"images only spill", {size_t{64} << 20, 9000}, 1},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const Written spilled = writeDocument(settings, c.limits, temporary);
            EXPECT_EQ(spilled.filesBeforeEnd, c.files);
            // Comparing inside EXPECT_TRUE keeps a failure from printing two whole documents, as
            // EXPECT_EQ would.
            EXPECT_TRUE(spilled.bytes == inMemory.bytes) << "the same bytes, wherever they waited";
            EXPECT_TRUE(temporary.files().empty()) << "the temporary files go with the document";
        }
    }
}

// A stream that fails part of the way through the document.
class FailingStream : public Core::IO::Stream {
public:
    explicit FailingStream(size_t allowed) : allowed(allowed) {}
    int64_t length() override { return static_cast<int64_t>(written); }
    int64_t seek(int64_t, Core::IO::SeekOrigin) override { return static_cast<int64_t>(written); }
    size_t readBytes(uint8_t*, size_t) override { return 0; }
    void writeBytes(const uint8_t*, size_t count) override
    {
        // A write is taken whole or refused whole, and a refused one leaves the count unchanged.
        // With 10 allowed, a first write of 10 bytes passes and one of 11 throws.
        if (written + count > allowed)
            Core::raise(Core::IOException("the disk is full"), __FILE__, __LINE__);
        written += count;
    }

private:
    size_t allowed;
    size_t written = 0;
};

TEST(PSDocumentSpill, TemporaryFilesAreRemovedAfterAnError)
{
    const kvpsTest::PrivateTempDirectory temporary;
    ASSERT_TRUE(temporary.made());
    // Failing in the header, in the image resources and in the pages.
    for (const size_t allowed : {size_t{10}, size_t{30000}, size_t{60000}}) {
        SCOPED_TRACE(allowed);
        SmartPtr<FailingStream> output(new FailingStream(allowed));
        {
            PSDocument document(output.get(), PSSettings(), PSMemoryLimits{0, 0});
            drawPages(document);
            // Drawing has to succeed even with 10 bytes allowed, so the failure is expected from
            // endDocument, when both files exist.
            EXPECT_EQ(temporary.files().size(), 2u);
            EXPECT_THROW(document.endDocument(), Core::IOException);
        }
        EXPECT_TRUE(temporary.files().empty());
    }
    {
        // A null output is accepted here and reported only by endDocument. The page has no image,
        // hence one file instead of two.
        PSDocument document(nullptr, PSSettings(), PSMemoryLimits{0, 0});
        document.startPage(SizeF(10, 10));
        document.endPage();
        EXPECT_EQ(temporary.files().size(), 1u);
        EXPECT_THROW(document.endDocument(), Core::NullPointerException);
    }
    EXPECT_TRUE(temporary.files().empty());
}

} // namespace
