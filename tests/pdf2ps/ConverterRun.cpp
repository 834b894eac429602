/*
 * Runs a program through the shell and returns its exit code and what it wrote. Both output
 * streams go to files in a temporary folder, which are read back once the command has ended. The
 * folder goes away with its object, after the contents have been copied into the result.
 */
#include "pdf2ps/ConverterRun.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace kvpsTest {

namespace fs = std::filesystem;

namespace {

fs::path makeFolder()
{
    // mkdtemp replaces the six X in place, so the template has to be a writable string; on success
    // the folder already exists.
    std::string pattern = (fs::temp_directory_path() / "kvps-pdf2ps-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a test folder");
    return pattern;
}

std::string shellQuoted(const std::string& text)
{
    // A single quote cannot be escaped inside single quotes, so it closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string result = "'";
    for (const char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

} // namespace

TemporaryFolder::TemporaryFolder() : path(makeFolder()) {}

TemporaryFolder::~TemporaryFolder()
{
    // With an error code, a failed removal is reported here instead of thrown out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::vector<std::string> TemporaryFolder::entries() const
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order; sorting gives the caller a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ConverterResult runConverter(const std::vector<std::string>& arguments)
{
    return runProgram(KVPS_PDF2PS_PROGRAM, arguments);
}

ConverterResult runProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    const TemporaryFolder capture;
    std::string command = shellQuoted(program);
    for (const std::string& argument : arguments)
        command += " " + shellQuoted(argument);
    command += " >" + shellQuoted(capture.file("out").string()) + " 2>" + shellQuoted(capture.file("err").string());
    const int status = std::system(command.c_str());
    ConverterResult result;
    // system returns a wait status that the macros decode; -1 stands for a shell that did not exit
    // normally.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.standardOutput = readFile(capture.file("out"));
    result.messages = readFile(capture.file("err"));
    return result;
}

} // namespace kvpsTest
