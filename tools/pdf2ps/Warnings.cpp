/*
 * Prints the first warning of each kind at once and only counts the later ones, which the summary
 * then reports as totals.
 */
#include "Warnings.h"

namespace Pdf2Ps {

void Warnings::warn(const std::string& kind, const std::string& detail)
{
    const int count = ++counts[kind];
    // Counting goes on without a sink, so countOf works either way.
    if (count == 1 && sink)
        *sink << "kvps-pdf2ps: warning: " << kind << (detail.empty() ? "" : ": " + detail) << "\n";
}

void Warnings::printSummary() const
{
    if (!sink)
        return;
    for (const auto& [kind, count] : counts) {
        // A kind seen once has already been printed in full.
        if (count > 1)
            *sink << "kvps-pdf2ps: warning: " << kind << ": " << count << " times in all\n";
    }
}

int Warnings::countOf(const std::string& kind) const
{
    const auto found = counts.find(kind);
    // Looked up with find, since indexing would add an entry for an unknown kind.
    return found == counts.end() ? 0 : found->second;
}

} // namespace Pdf2Ps
