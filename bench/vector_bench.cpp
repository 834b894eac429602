// kvps-bench-vector_bench: vector output throughput.
//
// 50 pages of 595 x 842 points, 2,000 primitives each, in a fixed cycle: a filled rectangle, a
// stroked line (width 1.5, every other one dashed 3 2), an ellipse filled and then stroked in
// black (width 0.75), and a filled closed path of three cubic curves. Positions come from a
// seeded generator; the fill colour changes every 10 primitives and the clip rectangle every
// 500. The document is written, at language levels 2 and 3, in the default and then in the
// compact form, to a stream that counts its bytes.
//
//   kvps-bench-vector_bench [RUNS [PAGES]]     (defaults: 7 runs, the median reported; 50 pages)
//
// A count of pages other than 50 shows how the peak memory (/usr/bin/time -v) follows it.

#include "kvps.h"

#include "CountingStream.h"
#include "Workloads.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using BenchWorkloads::Generator;

constexpr int primitivesPerPage = 2000;
constexpr float pageWidth = 595;
constexpr float pageHeight = 842;

SmartPtr<Drawing::Stroke> makeStroke(float width, Core::Vector<float> dashes, SmartPtr<Drawing::Brush> brush)
{
    SmartPtr<Drawing::Stroke> stroke(new Drawing::Stroke);
    stroke->setThickness(width);
    stroke->setDashArray(std::move(dashes));
    stroke->setBrush(std::move(brush));
    return stroke;
}

struct Strokes {
    SmartPtr<Drawing::Stroke> solidLine = makeStroke(1.5f, {}, nullptr);
    SmartPtr<Drawing::Stroke> dashedLine = makeStroke(1.5f, {3, 2}, nullptr);
    SmartPtr<Drawing::Stroke> ellipseOutline =
        makeStroke(0.75f, {}, SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(new Drawing::RGBColor(0, 0, 0))));
};

void drawPage(Drawing::PS::PSDocument& document, Generator& random, const Strokes& strokes)
{
    document.setTransform(Drawing::Matrix());
    int lines = 0;
    SmartPtr<Drawing::Brush> fill;
    for (int n = 0; n < primitivesPerPage; ++n) {
        if (n % 500 == 0) {
            const float x = random.between(0, 200);
            const float y = random.between(0, 300);
            document.setClip(
                {Drawing::PathCommand::rectangle(x, y, random.between(300, 395), random.between(400, 542), 0, 0)});
        }
        if (n % 10 == 0) {
            const uint32_t bits = random.next();
            fill = new Drawing::SolidColorBrush(
                new Drawing::RGBColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF));
        }
        const float x = random.between(0, pageWidth - 60);
        const float y = random.between(0, pageHeight - 60);
        switch (n % 4) {
        case 0:
            document.setStroke(nullptr);
            document.setFill(fill);
            document.drawRectangle(x, y, random.between(4, 60), random.between(4, 60), 0, 0);
            break;
        case 1:
            document.setStroke(lines++ % 2 ? strokes.dashedLine : strokes.solidLine);
            document.drawLine(x, y, x + random.between(-60, 60), y + random.between(-60, 60));
            break;
        case 2:
            document.setStroke(strokes.ellipseOutline);
            document.setFill(fill);
            document.drawEllipse(x + 30, y + 30, random.between(2, 30), random.between(2, 30));
            break;
        default: {
            document.setStroke(nullptr);
            document.setFill(fill);
            SmartPtr<Drawing::Path> path(new Drawing::Path);
            path->moveTo(x, y);
            path->curveTo(x + random.between(0, 60), y, x + 60, y + random.between(0, 30), x + 40, y + 40);
            path->curveTo(x + 30, y + 60, x + random.between(0, 20), y + 50, x, y + random.between(20, 40));
            path->curveTo(x - 10, y + 20, x - 5, y + random.between(0, 10), x, y);
            path->close();
            document.drawPath(path);
            break;
        }
        }
    }
}

struct Run {
    double seconds;
    size_t bytes;
};

Run runOnce(int level, bool compact, int pageCount)
{
    Drawing::PS::PSSettings settings;
    settings.languageLevel = level;
    settings.compact = compact;
    SmartPtr<CountingStream> output(new CountingStream);
    const auto start = std::chrono::steady_clock::now();
    {
        SmartPtr<Drawing::PS::PSDocument> document(new Drawing::PS::PSDocument(output.get(), settings));
        Generator random(0x6b767073);
        const Strokes strokes;
        for (int page = 0; page < pageCount; ++page) {
            document->startPage(Drawing::SizeF(pageWidth, pageHeight));
            drawPage(*document, random, strokes);
            document->endPage();
        }
        document->endDocument();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), output->count};
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int pageCount = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    const double primitives = static_cast<double>(pageCount) * primitivesPerPage;
    std::printf("vector pages: %d pages x %d primitives, median of %d runs\n", pageCount, primitivesPerPage, runs);
    for (const bool compact : {false, true}) {
        for (const int level : {2, 3}) {
            std::vector<Run> results;
            for (int i = 0; i < runs; ++i)
                results.push_back(runOnce(level, compact, pageCount));
            std::sort(results.begin(), results.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
            const Run& median = results[results.size() / 2];
            std::printf("level %d%s: %.4f s (best %.4f s), %.2f MB (%zu bytes), %.0f primitives/s\n", level,
                        compact ? " compact" : "", median.seconds, results.front().seconds,
                        static_cast<double>(median.bytes) / 1e6, median.bytes, primitives / median.seconds);
        }
    }
    return 0;
}
