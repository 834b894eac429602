// Bad input and unwritable output: the exit code says which, the message says what, and no
// file is left behind.

#include "pdf2ps/ConverterRun.h"
#include "pdf2ps/MinimalPdf.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

namespace kvpsTest {

namespace {

// Runs the converter on input it must refuse, on output it cannot write and on a conversion
// stopped by a signal, then checks exit code, messages and what the folder holds. The table-driven
// test lets each case's function fill a fresh folder and return its options, adds the input and
// output paths, runs the converter and compares the folder with a listing taken before the run. A
// few table cases must succeed, as counterparts to the refused ones. The signal test starts the
// program by fork and exec, because it needs the process id while the conversion still runs.
MinimalPdf plainDocument()
{
    MinimalPdf pdf;
    pdf.addPage({"1 0 0 rg 10 10 100 100 re f\n", ""});
    return pdf;
}

// An encrypted PDF made by Ghostscript's PDF writer from a one-page PostScript program.
void writeEncryptedPdf(const TemporaryFolder& folder, const std::string& name, const std::string& securityArguments)
{
    // The PostScript source stays in the folder beside the PDF, so callers must list the folder
    // after this call, not before.
    writeFile(folder.file("page.ps"), "%!PS\n0 0 1 setrgbcolor 50 50 100 100 rectfill showpage\n");
    // Paths stand in single quotes so that the shell keeps each as one word; securityArguments is
    // left unquoted so that it splits into separate options.
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -dEncryptionR=3 -dKeyLength=128 "
                                + securityArguments + " -sOutputFile='" + folder.file(name).string() + "' '"
                                + folder.file("page.ps").string() + "'";
    // ASSERT_EQ needs a function returning void. On failure it leaves this helper alone: the test
    // runs on, already marked as failed.
    ASSERT_EQ(std::system(command.c_str()), 0);
}

struct BadInputCase {
    const char* name;
    // Writes the input into the folder and returns the converter's arguments before IN and OUT.
    std::function<std::vector<std::string>(const TemporaryFolder&)> prepare;
    // 0 marks a case that must convert. The table expects 1 for input that cannot be read, 3 for
    // forbidden printing and 99 for a bad command line.
    int exitCode;
    // A fragment to be found anywhere in the messages, not their whole text.
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadInputCase; without it a failing case is printed as raw bytes.
void PrintTo(const BadInputCase& badInput, std::ostream* out)
{
    *out << badInput.name;
}

const char* lockedArguments = "-sOwnerPassword=owner -sUserPassword=user";
// In two's complement -8 ends in the bits 11111000, so the bit of value 4, PDF's print permission,
// is clear. No user password is set, so the file opens without one and the conversion gets as far
// as the permission check.
const char* printForbidden = "-sOwnerPassword=owner -dPermissions=-8";

class ConverterBadInputTest : public testing::TestWithParam<BadInputCase> {};

TEST_P(ConverterBadInputTest, ExitsWithItsCodeAndLeavesNoOutput)
{
    const TemporaryFolder folder;
    std::vector<std::string> arguments = GetParam().prepare(folder);
    // An earlier output is kept as it was when the conversion fails.
    writeFile(folder.file("out.ps"), "old output");
    // Listed after prepare and after the old output is written, so page.ps, in.pdf and out.ps
    // count as present and a leftover temporary file shows as an extra entry.
    const std::vector<std::string> before = folder.entries();
    arguments.push_back(folder.file("in.pdf").string());
    arguments.push_back(folder.file("out.ps").string());
    const ConverterResult run = runConverter(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.messages;
    EXPECT_NE(run.messages.find(GetParam().message), std::string::npos) << run.messages;
    // Branches on the actual code, not the expected one, so a run with the wrong code is still
    // checked for what it did to the folder.
    if (run.exitCode != 0) {
        EXPECT_EQ(readFile(folder.file("out.ps")), "old output");
        EXPECT_EQ(folder.entries(), before);
    } else {
        // Searching backwards from position 0 can match at the very start alone: the result is 0
        // for a PostScript header and npos if "old output" is still there.
        EXPECT_EQ(readFile(folder.file("out.ps")).rfind("%!PS", 0), 0u);
    }
}

// The last argument turns each case's name into the test's suffix, as in
// Inputs/ConverterBadInputTest.ExitsWithItsCodeAndLeavesNoOutput/Junk, so names must be unique and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ConverterBadInputTest,
    testing::Values(BadInputCase{"Missing", [](const TemporaryFolder&) { return std::vector<std::string>{}; }, 1,
                                 "cannot open"},
                    BadInputCase{"Junk",
                                 [](const TemporaryFolder& folder) {
                                     writeFile(folder.file("in.pdf"), "this is plain text, not a document\n");
                                     return std::vector<std::string>{};
                                 },
                                 1, "is not a PDF file"},
                    BadInputCase{"Truncated",
                                 [](const TemporaryFolder& folder) {
                                     // Cutting at 40 bytes drops the end of the file, where a PDF
                                     // keeps its trailer.
                                     writeFile(folder.file("in.pdf"), plainDocument().bytes().substr(0, 40));
                                     return std::vector<std::string>{};
                                 },
                                 1, "damaged beyond repair"},
                    // The page tree counts a page whose object the file lacks.
                    BadInputCase{"NoPageThatCanBeRead",
                                 [](const TemporaryFolder& folder) {
                                     // There is no xref table either, so objects can be found just
                                     // by scanning for them. /Size 4 covers numbers 0 to 3, yet
                                     // object 3 is never defined.
                                     writeFile(folder.file("in.pdf"),
                                               "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                                               "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                                               "trailer << /Root 1 0 R /Size 4 >>\n%%EOF\n");
                                     return std::vector<std::string>{};
                                 },
                                 1, "has no page that can be read"},
                    BadInputCase{"EncryptedWithoutPassword",
                                 [](const TemporaryFolder& folder) {
                                     writeEncryptedPdf(folder, "in.pdf", lockedArguments);
                                     return std::vector<std::string>{};
                                 },
                                 1, "password is missing"},
                    BadInputCase{"EncryptedWithWrongPassword",
                                 [](const TemporaryFolder& folder) {
                                     writeEncryptedPdf(folder, "in.pdf", lockedArguments);
                                     return std::vector<std::string>{"-upw", "guess"};
                                 },
                                 1, "password is wrong"},
                    BadInputCase{"EncryptedWithRightPassword",
                                 [](const TemporaryFolder& folder) {
                                     writeEncryptedPdf(folder, "in.pdf", lockedArguments);
                                     return std::vector<std::string>{"-q", "-upw", "user"};
                                 },
                                 0, ""},
                    BadInputCase{"PrintingForbidden",
                                 [](const TemporaryFolder& folder) {
                                     writeEncryptedPdf(folder, "in.pdf", printForbidden);
                                     return std::vector<std::string>{};
                                 },
                                 3, "does not permit printing"},
                    BadInputCase{"PrintingForbiddenWithOwnerPassword",
                                 [](const TemporaryFolder& folder) {
                                     writeEncryptedPdf(folder, "in.pdf", printForbidden);
                                     // The same file as in the case before: the owner password
                                     // lifts the ban on printing.
                                     return std::vector<std::string>{"-q", "-opw", "owner"};
                                 },
                                 0, ""},
                    BadInputCase{"UnknownOption",
                                 [](const TemporaryFolder& folder) {
                                     // The input is valid, so the option is the one thing to
                                     // complain about.
                                     writeFile(folder.file("in.pdf"), plainDocument().bytes());
                                     return std::vector<std::string>{"-frobnicate"};
                                 },
                                 99, "unknown option -frobnicate"},
                    BadInputCase{"NoTimeForRasters",
                                 [](const TemporaryFolder& folder) {
                                     writeFile(folder.file("in.pdf"), plainDocument().bytes());
                                     // 0 lies just below the smallest accepted value, 1.
                                     return std::vector<std::string>{"-rtime", "0"};
                                 },
                                 99, "-rtime needs a number of at least 1"}),
    [](const testing::TestParamInfo<BadInputCase>& info) { return std::string(info.param.name); });

TEST(ConverterOutput, UnwritableOutputExitsWithTwo)
{
    const TemporaryFolder folder;
    writeFile(folder.file("in.pdf"), plainDocument().bytes());
    const ConverterResult run =
        runConverter({folder.file("in.pdf").string(), folder.file("missing-folder/out.ps").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.messages.find("cannot write"), std::string::npos) << run.messages;
    // Neither the missing folder nor a stray file may have been created.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"in.pdf"});
}

TEST(ConverterOutput, DashWritesTheDocumentToStandardOutputOnly)
{
    const TemporaryFolder folder;
    writeFile(folder.file("in.pdf"), plainDocument().bytes());
    const ConverterResult run = runConverter({"-q", folder.file("in.pdf").string(), "-"});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    EXPECT_EQ(run.standardOutput.rfind("%!PS", 0), 0u);
    // The closing comment shows that the document reached standard output to its end, not just its
    // header.
    EXPECT_NE(run.standardOutput.find("%%EOF"), std::string::npos);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"in.pdf"});
}

TEST(ConverterOutput, OutputDefaultsToTheInputWithPsExtension)
{
    const TemporaryFolder folder;
    writeFile(folder.file("doc.pdf"), plainDocument().bytes());
    const ConverterResult run = runConverter({"-q", folder.file("doc.pdf").string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"doc.pdf", "doc.ps"}));
}

// Many pages of many shapes: a conversion that takes long enough to be interrupted.
MinimalPdf longDocument()
{
    MinimalPdf pdf;
    std::string content;
    // Lays a grid of 20 by 20 squares: shape 47 gets grey 5/7, x = 70 and y = 20.
    for (int shape = 0; shape < 400; ++shape)
        content += std::to_string(shape % 7 / 7.0) + " g " + std::to_string(shape % 20 * 10) + " "
                   + std::to_string(shape / 20 * 10) + " 9 9 re f\n";
    for (int page = 0; page < 400; ++page)
        pdf.addPage({content, ""});
    return pdf;
}

TEST(ConverterOutput, TerminationMidwayRemovesTheTemporaryFileAndKeepsTheOldOutput)
{
    const TemporaryFolder folder;
    writeFile(folder.file("in.pdf"), longDocument().bytes());
    writeFile(folder.file("out.ps"), "old output");
    const std::vector<std::string> before = folder.entries();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Named strings keep the pointers passed to execl valid. execl returns on failure alone,
        // and _exit then ends the child without running the test program's exit handlers.
        const std::string input = folder.file("in.pdf").string();
        const std::string output = folder.file("out.ps").string();
        ::execl(KVPS_PDF2PS_PROGRAM, KVPS_PDF2PS_PROGRAM, "-q", input.c_str(), output.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The temporary file beside the output shows that the conversion is under way.
    bool started = false;
    // Sleeps at least 1 ms per attempt, so it waits some ten seconds before giving up. out.ps
    // already exists, so a higher count means a new name.
    for (int attempt = 0; attempt < 10000 && !started; ++attempt) {
        started = folder.entries().size() > before.size();
        if (!started)
            ::usleep(1000);
    }
    ::kill(child, SIGTERM);
    int status = 0;
    // Reaps the child before started is checked, so a failed check leaves no process writing into
    // a folder being removed.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started);
    // False if the signal itself killed the program: it must catch SIGTERM, clean up and exit by
    // itself.
    ASSERT_TRUE(WIFEXITED(status));
    // SIGTERM is 15, so the code is 143, as shells report it. A conversion that finished before
    // the signal would fail here, hence the long document.
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_EQ(folder.entries(), before);
    EXPECT_EQ(readFile(folder.file("out.ps")), "old output");
}

TEST(ConverterOutput, UsageWithoutInputExitsWith99)
{
    const ConverterResult run = runConverter({});
    EXPECT_EQ(run.exitCode, 99);
    EXPECT_NE(run.messages.find("no input file"), std::string::npos) << run.messages;
}

} // namespace

} // namespace kvpsTest
