// Image throughput: ten pages with four different 512 x 512 RGB images each, written at
// language level 2 (ASCII85) and level 3 (Flate and ASCII85). Prints the time, the output size
// and the pixel data written per second.
//
//   kvps-bench-image_bench [--pages N]     (default: 10 pages)
//
// The images of a page are made before it and dropped after it, as a caller streaming pages
// would, so that the peak memory (/usr/bin/time -v) shows what the document itself holds; the
// time spent making them is not counted.

#include "kvps.h"

#include "CountingStream.h"
#include "Workloads.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

constexpr int imagesPerPage = 4;
constexpr int side = 512;

// A photo-like image: smooth colour fields with a little grain, different for every seed.
SmartPtr<Drawing::Image> photo(int seed)
{
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(side) * side * 3);
    BenchWorkloads::Photo source(seed, side);
    for (int i = 0; i < side * side; ++i) {
        const std::array<uint8_t, 3> pixel = source.next();
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    }
    return Core::make<Drawing::RasterImage>(side, side, Drawing::ColorSpace::rgb(), std::move(pixels),
                                            Core::String("bench-" + std::to_string(seed)));
}

void run(int level, int pageCount)
{
    using Clock = std::chrono::steady_clock;
    SmartPtr<CountingStream> output(new CountingStream);
    const auto start = Clock::now();
    Clock::duration making{};
    {
        Drawing::PS::PSSettings settings;
        settings.languageLevel = level;
        SmartPtr<Drawing::PS::PSDocument> document(new Drawing::PS::PSDocument(output.get(), settings));
        for (int page = 0; page < pageCount; ++page) {
            document->startPage(Drawing::SizeF(595, 842));
            document->setTransform(Drawing::Matrix(0.5f, 0, 0, 0.5f, 30, 30));
            for (int k = 0; k < imagesPerPage; ++k) {
                const auto made = Clock::now();
                const SmartPtr<Drawing::Image> image = photo(page * imagesPerPage + k);
                making += Clock::now() - made;
                document->drawImage(image, (k % 2) * 560.0f, (k / 2) * 560.0f, side, side, 0);
            }
            document->endPage();
        }
        document->endDocument();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start - making).count();
    const double pixelMegabytes = double(pageCount) * imagesPerPage * side * side * 3 / 1e6;
    std::printf("level %d: %.3f s, %.1f MB output, %.1f MB of pixels per second\n", level, seconds,
                double(output->count) / 1e6, pixelMegabytes / seconds);
}

} // namespace

int main(int argc, char** argv)
{
    int pageCount = 10;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--pages")
            pageCount = std::max(1, std::atoi(argv[i + 1]));
    }
    std::printf("%d pages, %d different %d x %d RGB images (%.1f MB of pixels)\n", pageCount, pageCount * imagesPerPage,
                side, side, double(pageCount) * imagesPerPage * side * side * 3 / 1e6);
    run(2, pageCount);
    run(3, pageCount);
    return 0;
}
