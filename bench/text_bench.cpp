// kvps-bench-text_bench: text output in system TrueType fonts.
//
// 20 pages of 595 x 842 points, 70 lines of about 80 characters each at 10 pt, the even lines
// in DejaVu Sans and the odd ones in Liberation Serif, both embedded as Type 42 subsets. The
// words come from a seeded generator. The document is written at language levels 2 and 3,
// kerning on and off, in the default and the compact form, to a stream that counts its bytes and how many of them are
// font resources.
//
//   kvps-bench-text_bench [RUNS]     (default: 7; the median run is reported)

#include "kvps.h"

#include "CountingStream.h"
#include "Workloads.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using BenchWorkloads::Generator;

constexpr int pageCount = 20;
constexpr int linesPerPage = 70;
constexpr size_t lineLength = 80;
constexpr float fontSize = 10;

// Counts, besides every byte, those of the font resources (each arrives in one write).
class FontCountingStream : public CountingStream {
public:
    void writeBytes(const uint8_t* data, size_t bytes) override
    {
        CountingStream::writeBytes(data, bytes);
        if (std::string_view(reinterpret_cast<const char*>(data), bytes).starts_with("%%BeginResource: font"))
            fontBytes += bytes;
    }

    size_t fontBytes = 0;
};

struct Run {
    double seconds;
    size_t bytes;
    size_t fontBytes;
};

Run runOnce(int level, bool kerning, bool compact, const std::vector<std::string>& lines)
{
    Drawing::PS::PSSettings settings;
    settings.compact = compact;
    settings.languageLevel = level;
    settings.enableKerning = kerning;
    SmartPtr<FontCountingStream> output(new FontCountingStream);
    const SmartPtr<Drawing::Font> fonts[2] = {
        SmartPtr<Drawing::Font>(new Drawing::Font(Core::String("DejaVu Sans"), false, false, fontSize)),
        SmartPtr<Drawing::Font>(new Drawing::Font(Core::String("Liberation Serif"), false, false, fontSize)),
    };
    const auto start = std::chrono::steady_clock::now();
    {
        SmartPtr<Drawing::PS::PSDocument> document(new Drawing::PS::PSDocument(output.get(), settings));
        size_t next = 0;
        for (int page = 0; page < pageCount; ++page) {
            document->startPage(Drawing::SizeF(595, 842));
            document->setTransform(Drawing::Matrix());
            document->setStroke(nullptr);
            document->setFill(new Drawing::SolidColorBrush(new Drawing::RGBColor(0, 0, 0)));
            for (int line = 0; line < linesPerPage; ++line) {
                document->setFont(fonts[line % 2]);
                const Core::String text(lines[next++]);
                document->drawText(text, text.length(), 36, 40 + 11.0f * static_cast<float>(line), 0, false);
            }
            document->endPage();
        }
        document->endDocument();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), output->count, output->fontBytes};
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    Generator random(0x74657874);
    std::vector<std::string> lines;
    size_t characters = 0;
    for (int i = 0; i < pageCount * linesPerPage; ++i) {
        lines.push_back(BenchWorkloads::makeLine(random, lineLength));
        characters += lines.back().size();
    }
    std::printf("text pages: %d pages x %d lines, %zu characters, median of %d runs\n", pageCount, linesPerPage,
                characters, runs);
    for (const bool compact : {false, true}) {
        for (const int level : {2, 3}) {
            for (const bool kerning : {false, true}) {
                std::vector<Run> results;
                for (int i = 0; i < runs; ++i)
                    results.push_back(runOnce(level, kerning, compact, lines));
                std::sort(results.begin(), results.end(),
                          [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
                const Run& median = results[results.size() / 2];
                const size_t rest = median.bytes - median.fontBytes;
                std::printf(
                    "level %d, kerning %-3s%s: %.2f ms (best %.2f ms), %zu bytes: fonts %zu, pages and prolog "
                    "%zu (%.2f bytes a character)\n",
                    level, kerning ? "on" : "off", compact ? ", compact" : "", median.seconds * 1e3,
                    results.front().seconds * 1e3, median.bytes, median.fontBytes, rest,
                    static_cast<double>(rest) / static_cast<double>(characters));
            }
        }
    }
    return 0;
}
