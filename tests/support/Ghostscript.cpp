/*
 * Runs Ghostscript and psselect on PostScript held in memory and turns their output files into
 * rasters, ink plates or text that tests can query. Each run writes its input into its own scratch
 * directory, builds a shell command with quoted paths, and reads the results back before the
 * directory is removed. render and separate report trouble in the result's error, which has to be
 * checked before the pages or plates are used, while extractedPage and renderOrFail fail the
 * running test themselves. Positions are given in points from the top left corner and scaled by
 * the dpi stored with each raster or plate.
 */
#include "support/Ghostscript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace kvpsTest {

namespace {

namespace fs = std::filesystem;

// A scratch directory removed with the object.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        std::string pattern = (fs::temp_directory_path() / "kvps-gs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, and that
        // string holds the real directory name afterwards.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a scratch directory");
        path = pattern;
    }
    ~ScratchDirectory()
    {
        // The overload taking an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // A copy would remove the directory while the other object still uses it.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    fs::path path;
};

// Makes one shell word of any text. A single quote cannot be escaped inside single quotes, so each
// one closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string quoted(const std::string& text)
{
    std::string result = "'";
    for (const char c : text) {
        if (c == '\'')
            result += "'\\''";
        else
            result += c;
    }
    return result + "'";
}

// Appends the command's standard output and error output to `output` and returns its exit code, or
// -1 if it could not be started or did not exit normally, for example when a signal ended it.
int run(const std::string& command, std::string& output)
{
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> chunk{};
    // Reading to the end before pclose keeps the child from blocking on a full pipe.
    for (size_t count; (count = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;)
        output.append(chunk.data(), count);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Next header token of a PPM file, skipping '#' comment lines.
std::string ppmToken(std::istream& in)
{
    std::string token;
    while (in >> token && token[0] == '#') {
        std::string rest;
        std::getline(in, rest);
    }
    return token;
}

} // namespace

bool readPpm(const std::filesystem::path& file, Raster& raster)
{
    std::ifstream in(file, std::ios::binary);
    const std::string magic = ppmToken(in);
    raster.width = std::atoi(ppmToken(in).c_str());
    raster.height = std::atoi(ppmToken(in).c_str());
    const int maximum = std::atoi(ppmToken(in).c_str());
    // atoi gives 0 for a missing or non-numeric token, so a truncated header is refused here too.
    if (magic != "P6" || maximum != 255 || raster.width <= 0 || raster.height <= 0)
        return false;
    // Exactly one whitespace byte separates the header from the samples. Skipping more would
    // swallow samples whose values happen to look like whitespace.
    in.get();
    raster.rgb.resize(static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height) * 3);
    in.read(reinterpret_cast<char*>(raster.rgb.data()), static_cast<std::streamsize>(raster.rgb.size()));
    return static_cast<size_t>(in.gcount()) == raster.rgb.size();
}

namespace {

// Ghostscript exits 0 after some failures; its messages tell.
uint32_t littleEndian(const std::string& bytes, size_t at, size_t size)
{
    uint32_t value = 0;
    for (size_t i = size; i-- > 0;)
        value = (value << 8) | static_cast<uint8_t>(at + i < bytes.size() ? bytes[at + i] : 0);
    return value;
}

// The samples of an uncompressed 8-bit grey TIFF, as tiffsep writes its plates (little-endian,
// one IFD, strips of whole rows); the samples are stored with 255 for no ink.
bool readPlate(const fs::path& file, Plate& plate)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The explicit length 4 keeps the zero byte in the signature; without it the string would end
    // after the asterisk.
    if (bytes.size() < 8 || bytes.compare(0, 4, std::string("II*\0", 4)) != 0)
        return false;
    const size_t directory = littleEndian(bytes, 4, 4);
    const size_t entries = littleEndian(bytes, directory, 2);
    uint32_t stripCount = 0, stripOffsets = 0, rowsPerStrip = 0, compression = 1, bits = 0;
    for (size_t i = 0; i < entries; ++i) {
        // The directory starts with a two-byte entry count, followed by entries of 12 bytes: tag
        // at 0, type at 2, count at 4, value or offset at 8.
        const size_t entry = directory + 2 + 12 * i;
        const uint32_t tag = littleEndian(bytes, entry, 2);
        const uint32_t type = littleEndian(bytes, entry + 2, 2);
        // A 16-bit value (type 3) fills only the first two bytes of the four-byte field.
        const uint32_t value = littleEndian(bytes, entry + 8, type == 3 ? 2 : 4);
        if (tag == 256)
            plate.width = static_cast<int>(value);
        else if (tag == 257)
            plate.height = static_cast<int>(value);
        else if (tag == 258)
            bits = value;
        else if (tag == 259)
            compression = value;
        else if (tag == 273) {
            stripCount = littleEndian(bytes, entry + 4, 4);
            stripOffsets = littleEndian(bytes, entry + 8, 4);
        } else if (tag == 278)
            rowsPerStrip = value;
    }
    // A file without a compression tag passes, as the default is 1 (none), but missing bits,
    // strips or rows per strip leave 0 and are refused.
    if (bits != 8 || compression != 1 || stripCount == 0 || rowsPerStrip == 0 || plate.width <= 0)
        return false;
    const size_t width = static_cast<size_t>(plate.width);
    plate.ink.clear();
    for (uint32_t strip = 0; strip < stripCount; ++strip) {
        // A single offset stands in the entry itself; several are stored elsewhere as an array of
        // four-byte offsets, to which the entry points.
        const size_t offset = stripCount == 1 ? stripOffsets : littleEndian(bytes, stripOffsets + 4 * strip, 4);
        // The last strip may be shorter: with 100 rows in strips of 64, the second holds 36.
        const size_t rows = std::min<size_t>(rowsPerStrip, static_cast<size_t>(plate.height) - strip * rowsPerStrip);
        if (offset + rows * width > bytes.size())
            return false;
        // Inverts the samples so that 0 means no ink and 255 full ink.
        for (size_t k = 0; k < rows * width; ++k)
            plate.ink.push_back(static_cast<uint8_t>(255 - static_cast<uint8_t>(bytes[offset + k])));
    }
    return plate.ink.size() == width * static_cast<size_t>(plate.height);
}

// Returns the first sign, in list order, that occurs in the output, or an empty string. The search
// is case-sensitive.
std::string failureIn(const std::string& output)
{
    for (const char* sign : {"Error", "error:", "Substituting font", "Unrecoverable", "Can't find"}) {
        if (output.find(sign) != std::string::npos)
            return sign;
    }
    return {};
}

} // namespace

std::string describe(const Rgb& colour)
{
    std::ostringstream text;
    // The casts make the channels print as numbers; a byte-sized channel would be streamed as a
    // character.
    text << "rgb(" << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ")";
    return text.str();
}

Rgb Raster::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        throw std::out_of_range("pixel outside the page");
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

// Scales points to pixels and drops the fraction: at 144 dpi, x = 10.7 falls in column 21.
Rgb Raster::at(float x, float y) const
{
    const float scale = static_cast<float>(dpi) / 72.0f;
    return pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
}

// Any pixel that is not pure white counts as ink. The box is clipped to the page, and its right
// and bottom pixel are excluded, so at 72 dpi a box from x = 10.2 with width 0.5 covers no column
// and gives false.
bool Raster::hasInk(float x, float y, float boxWidth, float boxHeight) const
{
    const float scale = static_cast<float>(dpi) / 72.0f;
    const int left = static_cast<int>(x * scale);
    const int top = static_cast<int>(y * scale);
    const int right = static_cast<int>((x + boxWidth) * scale);
    const int bottom = static_cast<int>((y + boxHeight) * scale);
    for (int row = std::max(top, 0); row < std::min(bottom, height); ++row) {
        for (int column = std::max(left, 0); column < std::min(right, width); ++column) {
            if (!(pixel(column, row) == Rgb{255, 255, 255}))
                return true;
        }
    }
    return false;
}

bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string extractedPage(std::string_view postScript, int page)
{
    ScratchDirectory scratch;
    const fs::path input = scratch.path / "input.ps";
    const fs::path output = scratch.path / "page.ps";
    {
        // The inner scope closes the stream, so the whole input is on disk before the program
        // reads it.
        std::ofstream out(input, std::ios::binary);
        out.write(postScript.data(), static_cast<std::streamsize>(postScript.size()));
    }
    std::string messages;
    const int status = run(
        "psselect -p" + std::to_string(page) + " " + quoted(input.string()) + " " + quoted(output.string()), messages);
    if (status != 0) {
        ADD_FAILURE() << "psselect failed (exit " << status << "):\n" << messages;
        return {};
    }
    std::ifstream in(output, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

RenderResult render(std::string_view postScript, int dpi, const std::vector<std::string>& extraArguments)
{
    RenderResult result;
    ScratchDirectory scratch;
    const fs::path input = scratch.path / "input.ps";
    {
        std::ofstream out(input, std::ios::binary);
        out.write(postScript.data(), static_cast<std::streamsize>(postScript.size()));
    }
    // Ghostscript fills %04d with the page number; the reading loop below builds its names from
    // the same pattern.
    std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r" + std::to_string(dpi)
                          + " -sOutputFile=" + quoted((scratch.path / "page-%04d.ppm").string());
    for (const std::string& argument : extraArguments)
        command += " " + quoted(argument);
    command += " " + quoted(input.string());
    const int status = run(command, result.output);
    const std::string sign = failureIn(result.output);
    if (status != 0 || !sign.empty()) {
        // KVPS_KEEP_FAILED=<directory> keeps each refused file there for a look.
        if (const char* keep = std::getenv("KVPS_KEEP_FAILED")) {
            std::error_code ignored;
            // The scratch directory's name keeps files from different runs apart, and a failed
            // copy is ignored so that the Ghostscript error is still the one reported.
            fs::copy_file(input, fs::path(keep) / ("failed-" + scratch.path.filename().string() + ".ps"),
                          fs::copy_options::overwrite_existing, ignored);
        }
        result.error = "Ghostscript failed (exit " + std::to_string(status) + (sign.empty() ? "" : ", " + sign) + "):\n"
                       + result.output;
        return result;
    }
    // Pages count from 1 and the first missing number ends the loop, so a document that prints
    // nothing gives no pages and no error.
    for (int page = 1;; ++page) {
        char name[32];
        std::snprintf(name, sizeof name, "page-%04d.ppm", page);
        const fs::path file = scratch.path / name;
        if (!fs::exists(file))
            break;
        Raster raster;
        raster.dpi = dpi;
        if (!readPpm(file, raster)) {
            result.error = std::string("unreadable raster ") + name;
            return result;
        }
        result.pages.push_back(std::move(raster));
    }
    return result;
}

// Gives 0 (no ink) to 255 (full ink), or -1 for a position outside the plate.
int Plate::inkAt(float x, float y) const
{
    const float scale = static_cast<float>(dpi) / 72.0f;
    const int column = static_cast<int>(x * scale);
    const int row = static_cast<int>(y * scale);
    if (column < 0 || row < 0 || column >= width || row >= height)
        return -1;
    return ink[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
}

SeparationResult separate(std::string_view postScript, int dpi)
{
    SeparationResult result;
    ScratchDirectory scratch;
    const fs::path input = scratch.path / "input.ps";
    {
        std::ofstream out(input, std::ios::binary);
        out.write(postScript.data(), static_cast<std::streamsize>(postScript.size()));
    }
    std::string output;
    // Only the first page is rendered, as the output name has no page number to keep the plates of
    // several pages apart.
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -dLastPage=1 -sDEVICE=tiffsep -sCompression=none -r"
                                + std::to_string(dpi) + " -sOutputFile=" + quoted((scratch.path / "p.tif").string())
                                + " " + quoted(input.string());
    const int status = run(command, output);
    const std::string sign = failureIn(output);
    if (status != 0 || !sign.empty()) {
        result.error =
            "Ghostscript failed (exit " + std::to_string(status) + (sign.empty() ? "" : ", " + sign) + "):\n" + output;
        return result;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path)) {
        const std::string name = entry.path().filename().string();
        // Plates are named like p(Cyan).tif; the check passes over the input and p.tif. Of that
        // name's 11 characters, the 7 around the colorant are cut away, leaving Cyan as the key.
        if (name.rfind("p(", 0) != 0 || name.size() < 7 || name.compare(name.size() - 5, 5, ").tif") != 0)
            continue;
        Plate plate;
        plate.dpi = dpi;
        if (!readPlate(entry.path(), plate)) {
            result.error = "unreadable plate " + name;
            return result;
        }
        result.plates[name.substr(2, name.size() - 7)] = std::move(plate);
    }
    return result;
}

std::vector<Raster> renderOrFail(std::string_view postScript, int dpi)
{
    RenderResult result = render(postScript, dpi);
    if (!result.error.empty()) {
        ADD_FAILURE() << result.error;
        return {};
    }
    // A member of a local object is not moved implicitly on return, so without std::move all
    // rasters would be copied.
    return std::move(result.pages);
}

} // namespace kvpsTest
