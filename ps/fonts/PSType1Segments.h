#pragma once

#include "core/ByteArray.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Drawing::PS {

// The segments of a Type 1 font file in segmented binary form, checked whole: the clear-text
// header, the encrypted part (one or more binary segments), then any trailer text. A file that
// is not of that shape raises UnreacheableCodeException at one of the fixed Type 1 locations,
// so that a damaged file is refused before anything of it is written.
class PSType1Segments {
public:
    // Walks every segment header in 64-bit arithmetic: a header needs 2 bytes, 6 for text and
    // binary segments; a length may not run past the end. The walk ends at the first end-of-file
    // segment (what follows it is ignored) or at the end of the bytes.
    explicit PSType1Segments(Core::ByteArray file);

    std::string_view header() const noexcept { return text(headerRange); }
    // The encrypted part's segments, in file order.
    std::vector<std::string_view> binary() const { return texts(binaryRanges); }
    // The text segments after the encrypted part (normally the zeros and "cleartomark").
    std::vector<std::string_view> trailer() const { return texts(trailerRanges); }

private:
    struct Range {
        size_t offset;
        size_t length;
    };

    std::string_view text(const Range& range) const noexcept { return file.view().substr(range.offset, range.length); }
    std::vector<std::string_view> texts(const std::vector<Range>& ranges) const;

    Core::ByteArray file;
    Range headerRange{0, 0};
    std::vector<Range> binaryRanges;
    std::vector<Range> trailerRanges;
};

} // namespace Drawing::PS
