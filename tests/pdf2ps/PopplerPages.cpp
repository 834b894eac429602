/*
 * Runs pdftoppm on PDF bytes written to a temporary folder and reads the rasters it leaves there
 * through readPpm, giving no pages at all once one of them is unreadable.
 */
#include "pdf2ps/PopplerPages.h"

#include "pdf2ps/ConverterRun.h"

#include <gtest/gtest.h>

namespace kvpsTest {

std::vector<Raster> popplerPagesOrFail(const std::string& pdf)
{
    const TemporaryFolder folder;
    writeFile(folder.file("in.pdf"), pdf);
    const ConverterResult run = runProgram("pdftoppm", {"-r", "72", "-aa", "no", "-aaVector", "no",
                                                        folder.file("in.pdf").string(), folder.file("page").string()});
    if (run.exitCode != 0 || !run.messages.empty()) {
        ADD_FAILURE() << "pdftoppm failed (exit " << run.exitCode << "):\n" << run.messages;
        return {};
    }
    // Page numbers are padded to one width, so the names sort in page order.
    std::vector<Raster> pages;
    for (const std::string& name : folder.entries()) {
        // The input lies in the same folder as the rasters; without this skip readPpm would refuse
        // it and fail the test.
        if (name == "in.pdf")
            continue;
        Raster page;
        if (!readPpm(folder.file(name), page)) {
            ADD_FAILURE() << "unreadable raster " << name;
            return {};
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace kvpsTest
