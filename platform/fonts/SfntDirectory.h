#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Drawing::Fonts {

// One record of an sfnt table directory; offset and length lie inside the data it was read from.
struct SfntTable {
    uint32_t tag = 0;
    uint32_t checksum = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
};

// The table directory of one face of a TrueType or OpenType font, or of a face inside a
// collection ("ttcf"), read with every offset and length checked against the data.
class SfntDirectory {
public:
    // The directory of face faceIndex (only a collection has more than face 0); nullopt when the
    // data is too short for its header or directory, names no such face, has a face whose offset
    // table is a collection's header, or a table reaches past its end.
    static std::optional<SfntDirectory> read(std::string_view data, int faceIndex = 0);
    static bool isCollection(std::string_view data) noexcept;
    // True when the data starts as an sfnt font or collection does (TrueType, "OTTO", "ttcf").
    static bool isSfnt(std::string_view data) noexcept;

    // The first table whose tag equals `tag`, letters compared without case; null for none.
    const SfntTable* findIgnoringCase(std::string_view tag) const;
    // The first table of exactly `tag` (big-endian, as the directory holds it), as interpreters
    // and FoFi look tables up; null for none.
    const SfntTable* find(uint32_t tag) const;
    const std::vector<SfntTable>& getTables() const noexcept { return tables; }
    // The face as a font of its own: the same version and tables, each at a word-aligned offset
    // after a new directory.
    std::string standalone(std::string_view data) const;

private:
    uint32_t version = 0;
    std::vector<SfntTable> tables;
};

} // namespace Drawing::Fonts
