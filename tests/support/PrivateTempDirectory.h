#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace kvpsTest {

// Points TMPDIR at a fresh directory of the test's own while it lives, so that the temporary
// files it finds there are those of the code under test; then removes it and restores TMPDIR.
class PrivateTempDirectory {
public:
    PrivateTempDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvps-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            directory = pattern;
        const char* previous = std::getenv("TMPDIR");
        hadPrevious = previous != nullptr;
        saved = previous ? previous : "";
        ::setenv("TMPDIR", directory.c_str(), 1);
    }
    ~PrivateTempDirectory()
    {
        if (hadPrevious)
            ::setenv("TMPDIR", saved.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
    PrivateTempDirectory(const PrivateTempDirectory&) = delete;
    PrivateTempDirectory& operator=(const PrivateTempDirectory&) = delete;

    bool made() const { return !directory.empty(); }
    std::vector<std::filesystem::path> files() const
    {
        std::vector<std::filesystem::path> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            names.push_back(entry.path());
        return names;
    }

private:
    std::filesystem::path directory;
    bool hadPrevious = false;
    std::string saved;
};

} // namespace kvpsTest
