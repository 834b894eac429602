// Documents made on several threads at once, sharing fonts and images: each comes out as it
// does alone (apart from the process-wide font and gradient numbers). Built with KVPS_TSAN, the
// test also shows that the shared objects and counters see no data race.
#include "support/FixedClock.h"
#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

constexpr int threadCount = 8;

// What the documents share, as a renderer's cache of fonts and images would.
struct SharedObjects {
    SmartPtr<Font> helvetica{new Font(Core::String("Helvetica"), false, false, 14)};
    SmartPtr<Font> times{new Font(Core::String("Times-Roman"), false, true, 11)};
    SmartPtr<Image> photo{new RasterImage(4, 4, ColorSpace::rgb(), std::vector<uint8_t>(48, 90), "photo")};
    SmartPtr<Image> grey{
        new RasterImage(3, 2, ColorSpace::gray(), std::vector<uint8_t>{0, 60, 120, 180, 240, 255}, "grey")};
};

SmartPtr<Brush> solid(uint8_t r, uint8_t g, uint8_t b)
{
    return SmartPtr<Brush>(new SolidColorBrush(new RGBColor(r, g, b)));
}

// Document `k`: text in both shared fonts, both shared images, a gradient, a fragment and a
// pattern, each varied by `k`.
std::string documentNumber(int k, const SharedObjects& shared)
{
    PSSettings settings;
    settings.languageLevel = k % 2 ? 2 : 3;
    return kvpsTest::documentBytes(settings, [&](PSDocument& document) {
        for (int page = 0; page < 2; ++page) {
            document.startPage(SizeF(200, 120));
            document.setStroke(nullptr);
            document.setFill(solid(static_cast<uint8_t>(30 * k), 0, 0));
            document.setFont(shared.helvetica);
            const Core::String text("Thread " + std::to_string(k) + " page " + std::to_string(page));
            document.drawText(text, text.length(), 10, 20, 0, false);
            document.setFont(shared.times);
            document.drawText(Core::String("AVAWAY"), 6, 10, 40, static_cast<float>(k), false);
            document.setTransform(Matrix(5, 0, 0, 5, 100 + k, 10));
            document.drawImage(shared.photo, 0, 0, 4, 4, 0);
            document.drawImage(shared.grey, 5, 0, 3, 2, k % 3);
            document.setTransform(Matrix());
            Core::Vector<StopPoint> stops;
            stops.push_back(StopPoint{0, SmartPtr<Color>(new RGBColor(255, 255, 0))});
            stops.push_back(StopPoint{1, SmartPtr<Color>(new RGBColor(0, 0, static_cast<uint8_t>(20 * k)))});
            document.setFill(SmartPtr<Brush>(new LinearGradientBrush(0, 0, 60 + k, 0, stops)));
            document.drawRectangle(10, 60, 60, 20, 0, 0);
            const SmartPtr<IOutputContext> fragment = document.createDocumentFragment(200, 120);
            fragment->setStroke(nullptr);
            fragment->setFill(solid(0, static_cast<uint8_t>(25 * k), 0));
            fragment->setFont(shared.helvetica);
            fragment->drawText(Core::String("fragment"), 8, 80, 70 + k, 0, false);
            document.drawDocumentFragment(fragment);
            const SmartPtr<IOutputContext> cell = document.createPatternOutputContext(8, 8);
            cell->setStroke(nullptr);
            cell->setFill(solid(0, 0, static_cast<uint8_t>(255 - k)));
            cell->drawRectangle(0, 0, 4, 4, 0, 0);
            document.setFill(SmartPtr<Brush>(new PatternBrush(cell)));
            document.drawEllipse(160, 90, 20, 10 + k);
            document.endPage();
        }
    });
}

// The document without the process-wide numbers: font keys, gradient names, and the content
// hashes that name fragments and cells, whose content holds the other two.
std::string withoutCounters(const std::string& document)
{
    static const std::regex fontKey("/F[0-9]+");
    static const std::regex gradientName("shader_[0-9]+");
    static const std::regex contentHash("[A-Za-z0-9+#]{20,}==");
    const std::string numbersOut =
        std::regex_replace(std::regex_replace(document, fontKey, "/F"), gradientName, "shader_");
    return std::regex_replace(numbersOut, contentHash, "HASH");
}

} // namespace

TEST(PSThreads, DocumentsMadeAtOnceOnEightThreadsEqualThoseMadeAlone)
{
    const kvpsTest::FixedClock clock;
    const SharedObjects shared;
    std::vector<std::string> alone;
    for (int k = 0; k < threadCount; ++k)
        alone.push_back(withoutCounters(documentNumber(k, shared)));
    ASSERT_EQ(kvpsTest::renderOrFail(alone[0]).size(), 2u);
    ASSERT_EQ(kvpsTest::renderOrFail(alone[1]).size(), 2u);

    constexpr int rounds = 3;
    std::vector<std::vector<std::string>> together(threadCount);
    std::vector<std::string> failures(threadCount);
    std::vector<std::thread> threads;
    for (int k = 0; k < threadCount; ++k) {
        threads.emplace_back([&, k] {
            try {
                for (int round = 0; round < rounds; ++round)
                    together[k].push_back(withoutCounters(documentNumber(k, shared)));
            } catch (const std::exception& error) {
                failures[k] = error.what();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int k = 0; k < threadCount; ++k) {
        SCOPED_TRACE("thread " + std::to_string(k));
        EXPECT_EQ(failures[k], "");
        ASSERT_EQ(together[k].size(), static_cast<size_t>(rounds));
        for (const std::string& document : together[k])
            EXPECT_TRUE(document == alone[k]) << "the document differs from the one made alone";
    }
}
