/*
 * Fills a set of printer settings and compares two sets field by field, strings by their content.
 */
#include "document/PSPrintingOptions.h"

namespace Drawing::PS {

PSPrintingOptions::PSPrintingOptions(Core::String mediaPosition, Core::String jog, int numCopies, PSDuplex duplex,
                                     bool manualFeed, Core::String mediaColor, Core::String customCode,
                                     bool useCustomCode)
    : mediaPosition(std::move(mediaPosition)), jog(std::move(jog)), numCopies(numCopies), duplex(duplex),
      manualFeed(manualFeed), mediaColor(std::move(mediaColor)), customCode(std::move(customCode)),
      useCustomCode(useCustomCode)
{}

// The fields are listed by hand, so a new one must be added here or a change in it goes unnoticed;
// operator!= follows from this one.
bool operator==(const PSPrintingOptions& a, const PSPrintingOptions& b) noexcept
{
    return a.mediaPosition.compare(b.mediaPosition) == 0 && a.jog.compare(b.jog) == 0 && a.numCopies == b.numCopies
           && a.duplex == b.duplex && a.manualFeed == b.manualFeed && a.mediaColor.compare(b.mediaColor) == 0
           && a.customCode.compare(b.customCode) == 0;
}

} // namespace Drawing::PS
