#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kvpsTest {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::string describe(const Rgb& colour);

// One rendered page, rows from the top.
struct Raster {
    int width = 0;
    int height = 0;
    int dpi = 72;
    std::vector<uint8_t> rgb;

    Rgb pixel(int x, int y) const;
    // The colour at a point of the drawing library's page space: points, origin top left.
    Rgb at(float x, float y) const;
    // True when every pixel of the page-space box differs from white, or (inkFree) none does.
    bool hasInk(float x, float y, float width, float height) const;
};

// Reads a binary 8-bit PPM file (P6) into `raster`; false when it is not one.
bool readPpm(const std::filesystem::path& file, Raster& raster);

// Whether two colours agree within `tolerance` per component.
bool near(const Rgb& a, const Rgb& b, int tolerance = 3);

struct RenderResult {
    std::vector<Raster> pages;
    // Ghostscript's own messages; non-empty `error` means the file failed.
    std::string output;
    std::string error;
};

// Renders PostScript with Ghostscript (-dSAFER, ppmraw). Any PostScript error, a non-zero exit or
// a substituted font makes `error` carry Ghostscript's message. `extraArguments` go before the
// input file.
RenderResult render(std::string_view postScript, int dpi = 72, const std::vector<std::string>& extraArguments = {});

// One colorant's plate of a rendered page: 0 where it has no ink, 255 where it is fully inked.
struct Plate {
    int width = 0;
    int height = 0;
    int dpi = 72;
    std::vector<uint8_t> ink;

    // The ink at a point of the drawing library's page space: points, origin top left.
    int inkAt(float x, float y) const;
};

struct SeparationResult {
    // By colorant name: "Cyan", "Magenta", "Yellow", "Black" and each spot colour's own name.
    std::map<std::string, Plate> plates;
    // Non-empty when Ghostscript failed or a plate could not be read.
    std::string error;
};

// Renders the first page of PostScript into its plates with Ghostscript's tiffsep device.
SeparationResult separate(std::string_view postScript, int dpi = 72);

// render() that reports a failure of the running test with Ghostscript's message.
std::vector<Raster> renderOrFail(std::string_view postScript, int dpi = 72);

// What a print tool (psselect -p<page>) takes out of the document for one page (1-based), read by
// its structure comments; empty, with a test failure, when the tool fails.
std::string extractedPage(std::string_view postScript, int page);

} // namespace kvpsTest
