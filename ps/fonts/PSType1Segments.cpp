/*
 * Splits a segmented Type 1 font file into its parts in a single walk made by the constructor,
 * which raises at the first segment that does not fit. Only offsets and lengths are kept; the
 * accessors turn them into views of the bytes the object owns, so a view must not outlive the
 * object.
 */
#include "fonts/PSType1Segments.h"

#include "document/PSCodeLocations.h"

#include <cstdint>

namespace Drawing::PS {

namespace {

constexpr uint8_t segmentMarker = 128;

enum class SegmentType : uint8_t {
    Text = 1,
    Binary = 2,
    EndOfFile = 3,
};

[[noreturn]] void refuse(const char* why, const CodeLocations::CodeLocation& location)
{
    CodeLocations::raiseAt(Core::UnreacheableCodeException(Core::String("Type 1 font file: ") + why), location);
}

} // namespace

PSType1Segments::PSType1Segments(Core::ByteArray bytes) : file(std::move(bytes))
{
    // Read from the member: the parameter has been moved from.
    const uint8_t* data = file.ptr();
    const uint64_t size = file.size();
    // Where the segment stands in the order header, encrypted part, trailer.
    enum class Part { Header, Encrypted, Trailer } part = Part::Header;
    for (uint64_t at = 0; at < size;) {
        if (data[at] != segmentMarker)
            refuse("a segment does not start with its marker", CodeLocations::type1SegmentMarker);
        if (size - at < 2)
            refuse("a segment header is cut short", CodeLocations::type1SegmentType);
        const auto type = static_cast<SegmentType>(data[at + 1]);
        // Tested before the 6-byte check, since an end-of-file segment is just its marker and
        // type.
        if (type == SegmentType::EndOfFile)
            break;
        if (type != SegmentType::Text && type != SegmentType::Binary)
            refuse("a segment of no known type", CodeLocations::type1SegmentType);
        if (size - at < 6)
            refuse("a segment header is cut short", CodeLocations::type1SegmentType);
        // Lowest byte first: 34 12 00 00 in hexadecimal is 0x1234, 4660 bytes.
        const uint64_t length = uint64_t{data[at + 2]} | uint64_t{data[at + 3]} << 8 | uint64_t{data[at + 4]} << 16
                                | uint64_t{data[at + 5]} << 24;
        // Subtracting cannot wrap, as at least 6 bytes are left: in a file of 100 bytes, a segment
        // at offset 0 may have a length of up to 94.
        if (length > size - at - 6)
            refuse("a segment runs past the end of the file", CodeLocations::type1SegmentType);
        const Range range{static_cast<size_t>(at + 6), static_cast<size_t>(length)};
        if (type == SegmentType::Binary) {
            if (part == Part::Header || part == Part::Trailer)
                refuse("the encrypted part does not follow the header", CodeLocations::type1SegmentType);
            binaryRanges.push_back(range);
        } else if (part == Part::Header) {
            headerRange = range;
            part = Part::Encrypted;
        } else {
            // Part::Encrypted begins right after the header, before any binary segment is seen, so
            // a second text segment directly behind the header is caught here.
            if (binaryRanges.empty())
                refuse("the header is not followed by the encrypted part", CodeLocations::type1SegmentType);
            trailerRanges.push_back(range);
            part = Part::Trailer;
        }
        at += 6 + length;
    }
    // Reached also by an empty file or one with a header alone; a trailer is not required.
    if (binaryRanges.empty())
        refuse("the header or the encrypted part is missing", CodeLocations::type1SegmentType);
}

std::vector<std::string_view> PSType1Segments::texts(const std::vector<Range>& ranges) const
{
    std::vector<std::string_view> found;
    found.reserve(ranges.size());
    for (const Range& range : ranges)
        found.push_back(text(range));
    return found;
}

} // namespace Drawing::PS
