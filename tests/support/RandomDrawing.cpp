#include "support/RandomDrawing.h"

#include "support/TestDocument.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;

namespace kvpsTest::RandomDrawing {

namespace {

// A small, fast generator (SplitMix64): every drawing call seeds one of its own, and seeding and
// drawing from a Mersenne Twister were a seventh of the drawing-sequence fuzz target's time.
class SplitMix64 {
public:
    using result_type = uint64_t;
    explicit SplitMix64(uint64_t seed) : state(seed) {}
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~result_type{0}; }
    result_type operator()()
    {
        uint64_t mixed = state += 0x9E3779B97F4A7C15ull;
        mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
        mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
        return mixed ^ (mixed >> 31);
    }

private:
    uint64_t state;
};

uint64_t seedOf(std::seed_seq& seeds)
{
    std::array<uint32_t, 2> words{};
    seeds.generate(words.begin(), words.end());
    return static_cast<uint64_t>(words[0]) << 32 | words[1];
}

// A seeded source of the values a renderer sends, extreme ones included.
class Random {
public:
    explicit Random(uint64_t seed) : engine(seed) {}
    explicit Random(std::seed_seq& seeds) : engine(seedOf(seeds)) {}

    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(engine); }
    int below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine); }
    bool chance(double probability) { return std::bernoulli_distribution(probability)(engine); }
    uint8_t byte() { return static_cast<uint8_t>(below(256)); }
    uint32_t next() { return static_cast<uint32_t>(engine()); }
    // A coordinate mostly on a page of `extent`, sometimes well off it.
    float coordinate(float extent) { return chance(0.1) ? uniform(-4 * extent, 4 * extent) : uniform(0, extent); }

private:
    SplitMix64 engine;
};

SmartPtr<Color> randomColor(Random& random)
{
    switch (random.below(5)) {
    case 0:
        return SmartPtr<Color>(new GrayScaleColor(random.byte()));
    case 1:
        return SmartPtr<Color>(new RGBColor(random.byte(), random.chance(0.2) ? 255 : random.byte(), random.byte()));
    case 2:
        return SmartPtr<Color>(new CMYKColor(random.uniform(0, 1), random.uniform(0, 1), random.chance(0.2) ? 1 : 0,
                                             random.uniform(0, 1)));
    case 3: {
        static const char* const names[] = {"Brand Blue", "PANTONE 185 C", "Gold", "(odd)/name%", "Ü-Ink"};
        ColorSubstitute substitute;
        if (random.chance(0.7))
            substitute.setRGB(random.byte(), random.byte(), random.byte());
        if (random.chance(0.5))
            substitute.setCMYK(random.uniform(0, 1), random.uniform(0, 1), random.uniform(0, 1), 0);
        return SmartPtr<Color>(new SpotColor(Core::String(names[random.below(5)]), substitute));
    }
    default:
        return SmartPtr<Color>(new RGBColor(0, 0, 0));
    }
}

SmartPtr<Brush> withPaintOptions(Random& random, SmartPtr<Brush> brush)
{
    const int opacity = random.below(5);
    brush->setOpacity(opacity == 0 ? 0 : opacity == 1 ? 1 : random.uniform(0, 1));
    brush->setFillMode(random.chance(0.3) ? FillModeEvenOdd : FillModeNonZero);
    return brush;
}

SmartPtr<Brush> randomSolid(Random& random)
{
    return withPaintOptions(random, SmartPtr<Brush>(new SolidColorBrush(randomColor(random))));
}

Core::Vector<StopPoint> randomStops(Random& random)
{
    Core::Vector<StopPoint> stops;
    const int count = random.below(5);
    for (int i = 0; i < count; ++i)
        stops.push_back(
            StopPoint{random.chance(0.1) ? random.uniform(-0.5f, 1.5f) : random.uniform(0, 1), randomColor(random)});
    return stops;
}

SmartPtr<Path> randomPath(Random& random, SizeF extent);
void drawRandomly(Random& random, IOutputContext& context, PSDocument& owner, SizeF extent, int operations, int depth);

// Gradients and tiling patterns whose cells hold random drawing of their own.
SmartPtr<Brush> randomBrush(Random& random, PSDocument& owner, SizeF extent, int depth)
{
    const int kind = random.below(depth > 1 ? 6 : 9);
    if (kind < 6)
        return randomSolid(random);
    SmartPtr<Brush> brush;
    if (kind == 6) {
        brush = new LinearGradientBrush(random.coordinate(extent.width), random.coordinate(extent.height),
                                        random.coordinate(extent.width), random.coordinate(extent.height),
                                        randomStops(random));
    } else if (kind == 7) {
        brush = new RadialGradientBrush(random.coordinate(extent.width), random.coordinate(extent.height),
                                        random.uniform(0, extent.width), random.uniform(0, extent.height),
                                        randomStops(random));
    } else {
        const SizeF cellSize(random.chance(0.1) ? 0 : random.uniform(4, 40), random.uniform(4, 40));
        SmartPtr<IOutputContext> cell = owner.createPatternOutputContext(cellSize.width, cellSize.height);
        drawRandomly(random, *cell, owner, cellSize, 1 + random.below(4), depth + 1);
        SmartPtr<PatternBrush> pattern(new PatternBrush(cell));
        pattern->setTileOffset(random.uniform(-10, 10), random.uniform(-10, 10));
        pattern->setMatrix(Matrix(1, 0, 0, 1, random.uniform(-20, 20), random.uniform(-20, 20)));
        brush = pattern;
    }
    return withPaintOptions(random, brush);
}

// Translations, scales (from hair-thin to huge), rotations and shears, around the page.
Matrix randomTransform(Random& random, SizeF extent)
{
    Matrix matrix(1, 0, 0, 1, random.uniform(-extent.width / 4, extent.width / 2),
                  random.uniform(-extent.height / 4, extent.height / 2));
    switch (random.below(6)) {
    case 0: {
        static const float scales[] = {1e-4f, 0.0283465f, 0.5f, 3.0f, 250.0f};
        const float scale = scales[random.below(5)];
        matrix.scale(scale, random.chance(0.5) ? scale : -scale);
        break;
    }
    case 1:
        matrix.rotate(random.uniform(-360, 360));
        break;
    case 2:
        matrix.multiply(Matrix(1, random.uniform(-1, 1), random.uniform(-1, 1), 1, 0, 0), MatrixOrderPrepend);
        break;
    case 3:
        matrix.rotate(random.uniform(-90, 90));
        matrix.scale(random.uniform(0.1f, 3), random.uniform(0.1f, 3));
        break;
    default:
        break;
    }
    return matrix;
}

SmartPtr<Stroke> randomStroke(Random& random)
{
    SmartPtr<Stroke> stroke(new Stroke);
    stroke->setThickness(random.chance(0.2) ? 0 : random.uniform(0, 8));
    if (random.chance(0.4)) {
        Core::Vector<float> dashes;
        const int count = 1 + random.below(4);
        // Dashes of half a point or more: along the longest outline drawn here (some 90,000 points)
        // they stay under the bound beyond which a dashed stroke is refused.
        for (int i = 0; i < count; ++i)
            dashes.push_back(random.chance(0.2) ? 0 : random.uniform(0.5f, 12));
        stroke->setDashArray(std::move(dashes));
        stroke->setDashOffset(random.uniform(0, 10));
    }
    stroke->setDashCap(random.below(4));
    stroke->setLineJoin(random.below(3));
    stroke->setMiterLimit(random.uniform(1, 12));
    if (random.chance(0.6))
        stroke->setBrush(randomSolid(random));
    return stroke;
}

// Open, closed, multi-subpath, curved and empty paths.
SmartPtr<Path> randomPath(Random& random, SizeF extent)
{
    SmartPtr<Path> path(new Path);
    const int subpaths = random.below(4);
    for (int s = 0; s < subpaths; ++s) {
        path->moveTo(random.coordinate(extent.width), random.coordinate(extent.height));
        const int segments = random.below(6);
        for (int i = 0; i < segments; ++i) {
            if (random.chance(0.4))
                path->curveTo(random.coordinate(extent.width), random.coordinate(extent.height),
                              random.coordinate(extent.width), random.coordinate(extent.height),
                              random.coordinate(extent.width), random.coordinate(extent.height));
            else
                path->lineTo(random.coordinate(extent.width), random.coordinate(extent.height));
        }
        if (random.chance(0.5))
            path->close();
    }
    return path;
}

Core::Vector<SmartPtr<Path>> randomClip(Random& random, SizeF extent)
{
    Core::Vector<SmartPtr<Path>> paths;
    const int count = random.below(4);
    for (int i = 0; i < count; ++i) {
        switch (random.below(4)) {
        case 0:
            paths.push_back(PathCommand::rectangle(random.uniform(-10, extent.width),
                                                   random.uniform(-10, extent.height), random.uniform(0, extent.width),
                                                   random.uniform(0, extent.height), 0, 0));
            break;
        case 1: {
            // A rectangle turned about its centre: a quad that must not be taken for a "rect".
            SmartPtr<Path> quad = PathCommand::rectangle(-20, -10, 40, 20, 0, 0);
            Matrix turn(1, 0, 0, 1, random.uniform(0, extent.width), random.uniform(0, extent.height));
            turn.rotate(random.uniform(5, 85));
            quad->transform(turn);
            paths.push_back(quad);
            break;
        }
        case 2:
            paths.push_back(PathCommand::rectangle(random.uniform(0, extent.width), random.uniform(0, extent.height),
                                                   random.uniform(1, extent.width), random.uniform(1, extent.height),
                                                   random.uniform(1, 20), random.uniform(1, 20)));
            break;
        default:
            paths.push_back(randomPath(random, extent));
            break;
        }
    }
    return paths;
}

SmartPtr<Font> randomFont(Random& random)
{
    static const char* const families[] = {"Helvetica", "Times", "Times-Roman", "Courier", "Symbol", "ZapfDingbats"};
    static const float sizes[] = {0.0f, 0.5f, 6.0f, 11.5f, 24.0f, 300.0f};
    return SmartPtr<Font>(new Font(Core::String(families[random.below(6)]), random.chance(0.3), random.chance(0.3),
                                   sizes[random.below(6)]));
}

// Latin words, characters the standard fonts lack (CJK, Hebrew, Arabic, emoji), PostScript
// delimiters and long runs.
Core::String randomText(Random& random)
{
    static const char* const pieces[] = {
        "AV Wa To",
        "Hello, world",
        "(paren) \\ back",
        "%percent",
        "\xc3\xa9t\xc3\xa9 \xc3\x9f",
        "\xe6\xbc\xa2\xe5\xad\x97",
        "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",
        "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85",
        "\xf0\x9f\x98\x80",
        "\xe2\x82\xac 12,50",
        "\t\r\n",
        " ",
    };
    std::string text;
    const int count = random.chance(0.1) ? 80 : 1 + random.below(4);
    for (int i = 0; i < count; ++i)
        text += pieces[random.below(12)];
    return Core::String(text.c_str());
}

// A few pixels of every colour kind, with or without alpha; palettes are of RGB colours, the
// only ones written.
SmartPtr<Image> randomImage(Random& random)
{
    const int width = 1 + random.below(5);
    const int height = 1 + random.below(5);
    const int pixels = width * height;
    SmartPtr<ColorSpace> space;
    Core::Vector<SmartPtr<Color>> palette;
    int components = 1;
    switch (random.below(5)) {
    case 0:
        space = ColorSpace::gray();
        break;
    case 1:
        space = ColorSpace::rgb();
        components = 3;
        break;
    case 2:
        space = ColorSpace::cmyk();
        components = 4;
        break;
    case 3: {
        const int entries = 1 + random.below(4);
        for (int i = 0; i < entries; ++i)
            palette.push_back(SmartPtr<Color>(new RGBColor(random.byte(), random.byte(), random.byte())));
        space = new IndexedColorSpace(palette);
        break;
    }
    default:
        space = ColorSpace::oneBit();
        break;
    }
    std::vector<uint8_t> data;
    if (space->getColorSpaceType() == ColorSpaceOneBit) {
        data.resize(static_cast<size_t>((width + 7) / 8 * height));
    } else {
        data.resize(static_cast<size_t>(pixels * components));
    }
    const size_t paletteSize = space->getColorSpaceType() == ColorSpaceIndexed
                                   ? static_cast<const IndexedColorSpace&>(*space).getPalette().size()
                                   : 256;
    for (uint8_t& sample : data)
        sample = static_cast<uint8_t>(random.below(static_cast<int>(paletteSize)));
    std::vector<uint8_t> alpha;
    if (space->getColorSpaceType() != ColorSpaceOneBit && random.chance(0.4)) {
        alpha.resize(static_cast<size_t>(pixels));
        for (uint8_t& a : alpha)
            a = random.chance(0.3) ? 0 : random.byte();
    }
    // Equal identifiers promise equal images; a small palette image recurs now and then.
    std::string identifier =
        std::to_string(space->getColorSpaceType()) + "/" + std::to_string(width) + "x" + std::to_string(height) + "/";
    for (const SmartPtr<Color>& entry : palette) {
        const SmartPtr<RGBColor> colour = entry->toRGB();
        identifier += std::to_string(colour->getR()) + " " + std::to_string(colour->getG()) + " "
                      + std::to_string(colour->getB()) + "|";
    }
    for (const uint8_t sample : data)
        identifier += "," + std::to_string(sample);
    for (const uint8_t a : alpha)
        identifier += ";" + std::to_string(a);
    return SmartPtr<Image>(
        new RasterImage(width, height, space, std::move(data), std::move(alpha), Core::String(identifier.c_str())));
}

SmartPtr<Brush> solidOf(Color* colour)
{
    return SmartPtr<Brush>(new SolidColorBrush(colour));
}

// Calls a hostile renderer sends: transforms without inverse, huge and tiny values, paint the
// interpreter cannot take (refused: the page stays as it was), spot colours without substitute,
// tiny pattern cells, a cell painted with its own pattern, fragments placed into each other and
// fragments drawn into after they were placed.
const char* drawHostile(Random& random, IOutputContext& context, PSDocument& owner, SizeF extent)
{
    // A call that should be refused and is not is a fault: it escapes as another exception.
    const auto refused = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const Core::InvalidArgumentException&) {
            return;
        }
        throw std::logic_error("a call beyond the interpreter's range was accepted");
    };
    switch (random.below(7)) {
    case 0:
        context.setTransform(random.chance(0.5) ? Matrix(1, 2, 2, 4, random.uniform(0, extent.width), 0)
                                                : Matrix(0, 0, 0, 0, 0, 0));
        return "a transform without inverse";
    case 1: {
        static const float extremes[] = {1e30f, -1e30f, 1e-30f, 3e38f, -1e20f, 1e7f};
        const float value = extremes[random.below(6)];
        // A dashed stroke lays millions of dashes along a path of such length: refused, but for
        // the tiny value.
        const bool dashed = random.chance(0.4);
        SmartPtr<Stroke> stroke;
        if (dashed || random.chance(0.5)) {
            stroke = new Stroke;
            if (dashed)
                stroke->setDashArray({3, 3});
        }
        context.setStroke(stroke);
        const auto draw = [&] {
            if (random.chance(0.5))
                context.drawRectangle(random.coordinate(extent.width), value, value, random.uniform(0, extent.height),
                                      0, 0);
            else
                context.drawLine(value, random.coordinate(extent.height), random.coordinate(extent.width), value);
        };
        if (dashed && std::fabs(value) >= 1e7f)
            refused(draw);
        else
            draw();
        return dashed ? "huge or tiny coordinates, dashed" : "huge or tiny coordinates";
    }
    case 2: {
        Core::Vector<StopPoint> stops;
        stops.push_back(StopPoint{0, randomColor(random)});
        context.setFill(random.chance(0.5) ? SmartPtr<Brush>(new LinearGradientBrush(0, 0, 1e20f, 0, stops))
                                           : SmartPtr<Brush>(new RadialGradientBrush(0, 0, 1e20f, 30, stops)));
        refused([&] { context.drawRectangle(0, 0, extent.width, extent.height, 0, 0); });
        context.setFill(randomSolid(random));
        return "a gradient beyond range";
    }
    case 3:
        context.setFill(solidOf(new SpotColor(Core::String("No Substitute"), ColorSubstitute())));
        context.drawEllipse(random.coordinate(extent.width), random.coordinate(extent.height), 10, 10);
        return "a spot colour without substitute";
    case 4: {
        const SmartPtr<IOutputContext> cell = owner.createPatternOutputContext(random.chance(0.5) ? 1e-6f : 8, 8);
        const SmartPtr<Brush> pattern(new PatternBrush(cell));
        cell->setFill(solidOf(new RGBColor(random.byte(), 0, 0)));
        cell->drawRectangle(0, 0, 4, 4, 0, 0);
        refused([&] { cell->setFill(pattern); });
        cell->drawRectangle(4, 4, 4, 4, 0, 0);
        context.setFill(pattern);
        context.drawRectangle(random.coordinate(extent.width), random.coordinate(extent.height), 30, 30, 0, 0);
        return "a tiny pattern cell painted with itself";
    }
    default: {
        const SmartPtr<IOutputContext> a = owner.createDocumentFragment(extent.width, extent.height);
        const SmartPtr<IOutputContext> b = owner.createDocumentFragment(extent.width, extent.height);
        context.drawDocumentFragment(a);
        a->setFill(solidOf(new RGBColor(0, random.byte(), 0)));
        a->drawRectangle(random.coordinate(extent.width), random.coordinate(extent.height), 20, 20, 0, 0);
        a->drawDocumentFragment(b);
        b->setFill(solidOf(new RGBColor(0, 0, random.byte())));
        b->drawEllipse(random.coordinate(extent.width), random.coordinate(extent.height), 8, 8);
        b->drawDocumentFragment(a);
        context.drawDocumentFragment(random.chance(0.5) ? a : b);
        return "fragments placed into each other";
    }
    }
}

// One drawing call or state change, as a renderer sends them, and what it was. Fragments and
// pattern cells (`depth` above 0) are drawn into by the same generator, up to two levels deep.
const char* drawOnce(Random& random, IOutputContext& context, PSDocument& owner, SizeF extent, int depth)
{
    if (random.chance(0.05))
        return drawHostile(random, context, owner, extent);
    switch (random.below(depth > 1 ? 13 : 15)) {
    case 0:
        context.setTransform(randomTransform(random, extent));
        return "setTransform";
    case 1:
        context.setFill(random.chance(0.1) ? nullptr : randomBrush(random, owner, extent, depth));
        return "setFill";
    case 2:
        context.setStroke(random.chance(0.2) ? nullptr : randomStroke(random));
        return "setStroke";
    case 3:
        context.setClip(randomClip(random, extent));
        return "setClip";
    case 4:
        context.drawLine(random.coordinate(extent.width), random.coordinate(extent.height),
                         random.coordinate(extent.width), random.coordinate(extent.height));
        return "drawLine";
    case 5:
        context.drawRectangle(random.coordinate(extent.width), random.coordinate(extent.height),
                              random.uniform(-5, extent.width), random.uniform(-5, extent.height),
                              random.chance(0.5) ? 0 : random.uniform(0, 30),
                              random.chance(0.5) ? 0 : random.uniform(0, 30));
        return "drawRectangle";
    case 6:
        context.drawEllipse(random.coordinate(extent.width), random.coordinate(extent.height),
                            random.uniform(0, extent.width / 2), random.uniform(0, extent.height / 2));
        return "drawEllipse";
    case 7:
        context.drawPath(randomPath(random, extent));
        return "drawPath";
    case 8:
        context.setFont(randomFont(random));
        return "setFont";
    case 9:
    case 10: {
        const Core::String text = randomText(random);
        context.drawText(text, text.length(), random.coordinate(extent.width), random.coordinate(extent.height),
                         random.chance(0.5) ? 0 : random.uniform(-2, 5), random.chance(0.3));
        return "drawText";
    }
    case 11:
    case 12:
        context.drawImage(randomImage(random), random.coordinate(extent.width), random.coordinate(extent.height), 0, 0,
                          random.below(3));
        return "drawImage";
    default: {
        SmartPtr<IOutputContext> fragment = owner.createDocumentFragment(extent.width, extent.height);
        drawRandomly(random, *fragment, owner, extent, 1 + random.below(5), depth + 1);
        context.drawDocumentFragment(fragment);
        if (random.chance(0.5))
            context.drawDocumentFragment(fragment);
        return "drawDocumentFragment";
    }
    }
}

// Every context starts from the identity transform and a font of its own.
void startDrawing(Random& random, IOutputContext& context)
{
    context.setTransform(Matrix());
    context.setFont(randomFont(random));
}

void drawRandomly(Random& random, IOutputContext& context, PSDocument& owner, SizeF extent, int operations, int depth)
{
    startDrawing(random, context);
    for (int i = 0; i < operations; ++i)
        drawOnce(random, context, owner, extent, depth);
}

// How many pages a document has and how many calls each makes: `least` plus a random count
// below `spread`.
struct DocumentSize {
    int leastPages;
    int pageSpread;
    int leastCalls;
    int callSpread;
};

// The random-document test's documents: two to four pages of 10 to 39 calls.
constexpr DocumentSize fullSize{2, 3, 10, 30};

GeneratedDocument generateWith(Random& random, int level, bool kerning, bool compact, const CallSelection* only,
                               const DocumentSize& documentSize = fullSize)
{
    PSSettings settings;
    settings.languageLevel = level;
    settings.enableKerning = kerning;
    settings.compact = compact;
    GeneratedDocument result;
    const int pages = documentSize.leastPages + random.below(documentSize.pageSpread);
    const uint32_t callSeed = random.next();
    result.bytes = kvpsTest::documentBytes(settings, [&](PSDocument& document) {
        for (int p = 0; p < pages; ++p) {
            static const SizeF sizes[] = {SizeF(100, 140), SizeF(140, 100), SizeF(72.5f, 60.25f)};
            const SizeF size =
                random.chance(0.3) && !result.pageSizes.empty() ? result.pageSizes.back() : sizes[random.below(3)];
            result.pageSizes.push_back(size);
            document.startPage(size);
            startDrawing(random, document);
            const int calls = documentSize.leastCalls + random.below(documentSize.callSpread);
            for (int i = 0; i < calls; ++i) {
                const size_t call = result.callCount++;
                if (only && !std::binary_search(only->begin(), only->end(), call))
                    continue;
                // A seed of its own: the call draws the same whichever others are left out.
                Random callRandom(static_cast<uint64_t>(callSeed) << 32 | static_cast<uint32_t>(call));
                result.calls.push_back({call, p + 1, drawOnce(callRandom, document, document, size, 0)});
            }
            document.endPage();
        }
    });
    return result;
}

} // namespace

Case caseOfSeed(unsigned seed)
{
    return Case{seed, seed % 2 ? 2 : 3, seed % 4 != 3};
}

GeneratedDocument generate(const Case& c, const CallSelection* only)
{
    Random random(c.seed);
    return generateWith(random, c.level, c.kerning, c.compact, only);
}

GeneratedDocument generate(const uint8_t* bytes, size_t size)
{
    std::seed_seq seeds(bytes, bytes + size);
    Random random(seeds);
    const uint8_t first = size > 0 ? bytes[0] : 0;
    // Mostly one page of a few calls, which runs five times as fast as a full document and reaches
    // nearly all it reaches; one first byte in four asks for two pages, one in eight for a full one.
    static constexpr DocumentSize sizes[] = {{1, 1, 5, 10}, {1, 1, 5, 10}, {1, 1, 5, 10}, {1, 1, 5, 10},
                                             {1, 1, 5, 10}, {2, 1, 5, 20}, {2, 1, 5, 20}, fullSize};
    return generateWith(random, first & 1 ? 2 : 3, (first & 2) != 0, (first & 4) != 0, nullptr, sizes[first >> 5]);
}

// The page scripts, each from its "%%Page:" comment up to the next one or the trailer.
std::vector<std::string> pageScripts(const std::string& document)
{
    std::vector<std::string> pages;
    const size_t trailer = document.rfind("%%Trailer");
    // Lines end in CR LF, or in LF in the compact form: a page comment follows an LF in both.
    for (size_t at = document.find("\n%%Page:"); at != std::string::npos && at < trailer;) {
        const size_t next = document.find("\n%%Page:", at + 1);
        const size_t end = next == std::string::npos || next > trailer ? trailer : next + 1;
        pages.push_back(document.substr(at + 1, end - at - 1));
        at = next;
    }
    return pages;
}

// The lines "q" and "Q" pair up and never close more than was opened.
bool balancedSaves(const std::string& script)
{
    int depth = 0;
    for (size_t start = 0; start < script.size();) {
        size_t end = script.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = script.size();
        const std::string_view line(script.data() + start, end - start);
        depth += line == "q" ? 1 : line == "Q" ? -1 : 0;
        if (depth < 0)
            return false;
        start = end + 1;
    }
    return depth == 0;
}

// Token by token, not by regular expression: the fuzz targets check every document they make,
// and std::regex took a third of the drawing-sequence target's time. Every such token holds an
// "n", so only the tokens around one are read.
bool hasNonFiniteNumber(const std::string& document)
{
    static constexpr std::array<bool, 256> separates = [] {
        std::array<bool, 256> table{};
        for (const char c : std::string_view(" \t\n\v\f\r[]{}"))
            table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    static constexpr std::string_view ascii85 = "ASCII85Decode";
    const std::string_view text(document);
    // ASCII85 data may hold the letters, even between brackets: each block, up to its "~>", is
    // skipped.
    std::vector<std::pair<size_t, size_t>> skipped;
    for (size_t at = text.find(ascii85); at != std::string_view::npos; at = text.find(ascii85, at)) {
        const size_t end = std::min(text.find("~>", at), text.size());
        skipped.emplace_back(at, end);
        at = end;
    }
    const auto isSkipped = [&](size_t at) {
        const auto after = std::upper_bound(skipped.begin(), skipped.end(), std::pair(at, text.size()));
        return after != skipped.begin() && at < std::prev(after)->second;
    };
    const auto separatesAt = [&](size_t at) { return separates[static_cast<unsigned char>(text[at])]; };
    const auto nonFiniteAround = [&](size_t at) {
        size_t start = at;
        while (start > 0 && at - start < 4 && !separatesAt(start - 1))
            --start;
        size_t end = at + 1;
        while (end < text.size() && end - start < 5 && !separatesAt(end))
            ++end;
        std::string_view token = text.substr(start, end - start);
        if (token.size() == 4 && (token[0] == '-' || token[0] == '+'))
            token.remove_prefix(1);
        if (token.size() != 3 || (start > 0 && !separatesAt(start - 1)) || (end < text.size() && !separatesAt(end)))
            return false;
        char letters[3];
        for (size_t i = 0; i < 3; ++i)
            letters[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(token[i])));
        const std::string_view lower(letters, 3);
        return lower == "nan" || lower == "inf";
    };
    for (const char n : {'n', 'N'}) {
        for (size_t at = text.find(n); at != std::string_view::npos; at = text.find(n, at + 1)) {
            if (nonFiniteAround(at) && !isSkipped(at))
                return true;
        }
    }
    return false;
}

} // namespace kvpsTest::RandomDrawing
