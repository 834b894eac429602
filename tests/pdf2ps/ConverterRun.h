#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kvpsTest {

// A folder of its own for one test, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::filesystem::path file(const std::string& name) const { return path / name; }
    std::vector<std::string> entries() const;
    const std::filesystem::path path;
};

struct ConverterResult {
    int exitCode = -1;
    std::string standardOutput;
    std::string messages;
};

// Runs the built kvps-pdf2ps with the arguments.
ConverterResult runConverter(const std::vector<std::string>& arguments);
// Runs a program (found on the PATH) with the arguments.
ConverterResult runProgram(const std::string& program, const std::vector<std::string>& arguments);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace kvpsTest
