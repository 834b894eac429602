// The converter on mutated PDF files: each converts, or fails with the converter's own failure
// (a damaged or encrypted file, printing not permitted); any other exception, a sanitizer report
// or a crash is a fault.
#include "ConverterOptions.h"
#include "ExitCode.h"
#include "FuzzOracle.h"
#include "PdfConverter.h"
#include "PopplerHeaders.h"
#include "Warnings.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Files of this process only, so that parallel fuzzing jobs keep apart.
std::string scratchFile(const char* suffix)
{
    return (std::filesystem::temp_directory_path() / ("kvps-fuzz-" + std::to_string(::getpid()) + suffix)).string();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    globalParams = std::make_unique<GlobalParams>();
    globalParams->setErrQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Pdf2Ps::ConverterOptions options;
    options.input = scratchFile(".pdf");
    options.output = scratchFile(".ps");
    options.quiet = true;
    options.languageLevel = size > 0 && data[size - 1] & 1 ? 2 : 3;
    {
        std::ofstream input(options.input, std::ios::binary | std::ios::trunc);
        input.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Pdf2Ps::Warnings warnings(nullptr);
    try {
        Pdf2Ps::PdfConverter(options, warnings, nullptr).run();
    } catch (const Pdf2Ps::ConversionFailure&) {
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        kvpsFuzz::fail("the converter failed with an internal error");
    }
    std::remove(options.output.c_str());
    return 0;
}
