// kvps-bench-peer_bench: the workloads of vector_bench, image_bench and text_bench drawn through
// cairo's PostScript surface, at language levels 2 and 3, to a write callback that counts the
// bytes. Run beside those benchmarks it gives kvps's speed as a ratio measured on this machine.
//
//   kvps-bench-peer_bench [RUNS [WORKLOAD]]   (defaults: 5 runs, the median reported; all of
//                                              "vector", "images" and "text")
//   KVPS_PEER_OUT=DIR kvps-bench-peer_bench 1 writes the documents to DIR as well, to render them.
//
// The calls mirror the kvps benchmarks one for one: the same seeded generator draws the same
// positions in the same order, the same paints, dashes, clips, images and text lines. Cairo has no
// ellipse call: an ellipse is the four Bézier quarters kvps writes for it. Cairo's toy text call
// does not kern, so its text figures compare with kvps's "kerning off" ones.

#include "Workloads.h"

#include <cairo-ps.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using BenchWorkloads::Generator;

constexpr double pageWidth = 595;
constexpr double pageHeight = 842;

// Counts what cairo writes and, when asked, keeps it in a file.
class Output {
public:
    explicit Output(const std::string& path) : file(path.empty() ? nullptr : std::fopen(path.c_str(), "wb"))
    {
        if (!path.empty() && !file)
            throw std::runtime_error("cannot write " + path);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output()
    {
        if (file)
            std::fclose(file);
    }

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length)
    {
        auto& output = *static_cast<Output*>(closure);
        output.count += length;
        if (output.file && std::fwrite(data, 1, length, output.file) != length)
            return CAIRO_STATUS_WRITE_ERROR;
        return CAIRO_STATUS_SUCCESS;
    }

    size_t count = 0;

private:
    std::FILE* file;
};

using SurfaceHandle = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextHandle = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using FontHandle = std::unique_ptr<cairo_font_face_t, decltype(&cairo_font_face_destroy)>;

// One PostScript document of pages drawn by `drawPage(context, page)`.
size_t writeDocument(int level, int pageCount, const std::string& path,
                     const std::function<void(cairo_t*, int)>& drawPage)
{
    Output output(path);
    {
        SurfaceHandle surface(cairo_ps_surface_create_for_stream(&Output::write, &output, pageWidth, pageHeight),
                              &cairo_surface_destroy);
        cairo_ps_surface_restrict_to_level(surface.get(), level == 2 ? CAIRO_PS_LEVEL_2 : CAIRO_PS_LEVEL_3);
        ContextHandle context(cairo_create(surface.get()), &cairo_destroy);
        for (int page = 0; page < pageCount; ++page) {
            drawPage(context.get(), page);
            cairo_show_page(context.get());
        }
        if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(cairo_status_to_string(cairo_status(context.get())));
        context.reset();
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(cairo_status_to_string(cairo_surface_status(surface.get())));
    }
    return output.count;
}

// vector_bench: 50 pages of 2,000 primitives in the cycle rectangle, line, ellipse, curved path.
class VectorWorkload {
public:
    static constexpr int pageCount = 50;

    void drawPage(cairo_t* cr)
    {
        cairo_identity_matrix(cr);
        int lines = 0;
        for (int n = 0; n < primitivesPerPage; ++n) {
            if (n % 500 == 0) {
                // As vector_bench evaluates its arguments: the last first.
                const float x = random.between(0, 200);
                const float y = random.between(0, 300);
                const float height = random.between(400, 542);
                const float width = random.between(300, 395);
                cairo_reset_clip(cr);
                cairo_rectangle(cr, x, y, width, height);
                cairo_clip(cr);
            }
            if (n % 10 == 0) {
                const uint32_t bits = random.next();
                cairo_set_source_rgb(cr, (bits & 0xFF) / 255.0, ((bits >> 8) & 0xFF) / 255.0,
                                     ((bits >> 16) & 0xFF) / 255.0);
            }
            const float x = random.between(0, pageWidth - 60);
            const float y = random.between(0, pageHeight - 60);
            switch (n % 4) {
            case 0: {
                const float height = random.between(4, 60);
                const float width = random.between(4, 60);
                cairo_rectangle(cr, x, y, width, height);
                cairo_fill(cr);
                break;
            }
            case 1: {
                // The line's stroke has no paint of its own: it takes the current colour.
                static constexpr double dashes[] = {3, 2};
                cairo_set_line_width(cr, 1.5);
                cairo_set_dash(cr, dashes, lines++ % 2 ? 2 : 0, 0);
                const float dy = random.between(-60, 60);
                const float dx = random.between(-60, 60);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + dx, y + dy);
                cairo_stroke(cr);
                break;
            }
            case 2: {
                const float ry = random.between(2, 30);
                const float rx = random.between(2, 30);
                ellipse(cr, x + 30, y + 30, rx, ry);
                cairo_fill_preserve(cr);
                cairo_save(cr);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_set_line_width(cr, 0.75);
                cairo_set_dash(cr, nullptr, 0, 0);
                cairo_stroke(cr);
                cairo_restore(cr);
                break;
            }
            default: {
                const float c1y = random.between(0, 30);
                const float c0x = random.between(0, 60);
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + c0x, y, x + 60, y + c1y, x + 40, y + 40);
                const float e1y = random.between(20, 40);
                const float c2x = random.between(0, 20);
                cairo_curve_to(cr, x + 30, y + 60, x + c2x, y + 50, x, y + e1y);
                const float c3y = random.between(0, 10);
                cairo_curve_to(cr, x - 10, y + 20, x - 5, y + c3y, x, y);
                cairo_close_path(cr);
                cairo_fill(cr);
                break;
            }
            }
        }
    }

private:
    static constexpr int primitivesPerPage = 2000;

    // Four quarters, each a cubic with the usual control distance of 0.5523 radii.
    static void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
    {
        constexpr double kappa = 0.5522847498;
        const double kx = rx * kappa;
        const double ky = ry * kappa;
        cairo_move_to(cr, cx + rx, cy);
        cairo_curve_to(cr, cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
        cairo_curve_to(cr, cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
        cairo_curve_to(cr, cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
        cairo_curve_to(cr, cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
        cairo_close_path(cr);
    }

    Generator random{0x6b767073};
};

// image_bench: 10 pages of four different 512 x 512 RGB images, each at half size. The images are
// made before their page in cairo's own pixel format; that time is not counted.
class ImageWorkload {
public:
    static constexpr int pageCount = 10;

    void drawPage(cairo_t* cr, int page, std::chrono::steady_clock::duration& making) const
    {
        std::vector<SurfaceHandle> images;
        const auto made = std::chrono::steady_clock::now();
        for (int k = 0; k < imagesPerPage; ++k)
            images.push_back(photo(page * imagesPerPage + k));
        making += std::chrono::steady_clock::now() - made;
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, 0.5, 0, 0, 0.5, 30, 30);
        cairo_set_matrix(cr, &matrix);
        for (int k = 0; k < imagesPerPage; ++k) {
            cairo_set_source_surface(cr, images[static_cast<size_t>(k)].get(), (k % 2) * 560.0, (k / 2) * 560.0);
            cairo_paint(cr);
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
    }

private:
    static constexpr int imagesPerPage = 4;
    static constexpr int side = 512;

    // The photo of image_bench, pixel for pixel.
    static SurfaceHandle photo(int seed)
    {
        SurfaceHandle image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side), &cairo_surface_destroy);
        unsigned char* data = cairo_image_surface_get_data(image.get());
        const int stride = cairo_image_surface_get_stride(image.get());
        BenchWorkloads::Photo source(seed, side);
        for (int y = 0; y < side; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            for (int x = 0; x < side; ++x) {
                const std::array<uint8_t, 3> pixel = source.next();
                row[x] = uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2];
            }
        }
        cairo_surface_mark_dirty(image.get());
        return image;
    }
};

// text_bench: 20 pages of 70 lines of about 80 characters at 10 pt, alternately in DejaVu Sans
// and Liberation Serif.
class TextWorkload {
public:
    static constexpr int pageCount = 20;

    TextWorkload()
    {
        Generator random(0x74657874);
        for (int i = 0; i < pageCount * linesPerPage; ++i)
            lines.push_back(BenchWorkloads::makeLine(random, lineLength));
    }

    void drawPage(cairo_t* cr, int page) const
    {
        cairo_identity_matrix(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int line = 0; line < linesPerPage; ++line) {
            cairo_set_font_face(cr, fonts[line % 2].get());
            cairo_set_font_size(cr, fontSize);
            cairo_move_to(cr, 36, 40 + 11.0 * line);
            cairo_show_text(cr, lines[static_cast<size_t>(page * linesPerPage + line)].c_str());
        }
    }

private:
    static constexpr int linesPerPage = 70;
    static constexpr size_t lineLength = 80;
    static constexpr double fontSize = 10;

    static FontHandle face(const char* family)
    {
        return FontHandle(cairo_toy_font_face_create(family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL),
                          &cairo_font_face_destroy);
    }

    std::vector<std::string> lines;
    const FontHandle fonts[2] = {face("DejaVu Sans"), face("Liberation Serif")};
};

struct Run {
    double seconds;
    size_t bytes;
};

std::string outputPath(const char* workload, int level)
{
    const char* directory = std::getenv("KVPS_PEER_OUT");
    if (!directory)
        return {};
    return std::string(directory) + "/peer-" + workload + "-level" + std::to_string(level) + ".ps";
}

Run runOnce(std::string_view workload, int level)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Clock::duration making{};
    size_t bytes = 0;
    if (workload == "vector") {
        VectorWorkload vector;
        bytes = writeDocument(level, VectorWorkload::pageCount, outputPath("vector", level),
                              [&](cairo_t* cr, int) { vector.drawPage(cr); });
    } else if (workload == "images") {
        const ImageWorkload images;
        bytes = writeDocument(level, ImageWorkload::pageCount, outputPath("images", level),
                              [&](cairo_t* cr, int page) { images.drawPage(cr, page, making); });
    } else {
        const TextWorkload text;
        // The lines are made before the clock starts in text_bench.
        making = Clock::now() - start;
        bytes = writeDocument(level, TextWorkload::pageCount, outputPath("text", level),
                              [&](cairo_t* cr, int page) { text.drawPage(cr, page); });
    }
    return {std::chrono::duration<double>(Clock::now() - start - making).count(), bytes};
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::vector<std::string_view> workloads =
        argc > 2 ? std::vector<std::string_view>{argv[2]} : std::vector<std::string_view>{"vector", "images", "text"};
    std::printf("cairo %s PostScript surface, median of %d runs\n", cairo_version_string(), runs);
    for (const std::string_view workload : workloads) {
        if (workload != "vector" && workload != "images" && workload != "text") {
            std::fprintf(stderr, "unknown workload %.*s\n", static_cast<int>(workload.size()), workload.data());
            return 2;
        }
        for (const int level : {2, 3}) {
            std::vector<Run> results;
            for (int i = 0; i < runs; ++i)
                results.push_back(runOnce(workload, level));
            std::sort(results.begin(), results.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
            const Run& median = results[results.size() / 2];
            std::printf("%-6.*s level %d: %.2f ms (best %.2f ms), %zu bytes\n", static_cast<int>(workload.size()),
                        workload.data(), level, median.seconds * 1e3, results.front().seconds * 1e3, median.bytes);
        }
    }
    return 0;
}
