#pragma once

#include <map>
#include <ostream>
#include <string>

namespace Pdf2Ps {

// Warnings about the document and what the converter could not draw exactly: each kind is
// printed the first time it happens and counted after that, so a damaged file does not flood the
// terminal.
class Warnings {
public:
    // `sink` null: counted only (-q).
    explicit Warnings(std::ostream* sink) : sink(sink) {}

    void warn(const std::string& kind, const std::string& detail);
    // One line per kind seen more than once.
    void printSummary() const;
    int countOf(const std::string& kind) const;

private:
    std::ostream* sink;
    std::map<std::string, int> counts;
};

} // namespace Pdf2Ps
