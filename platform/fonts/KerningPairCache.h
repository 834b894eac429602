#pragma once

#include "fonts/FontProgram.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Drawing::Fonts {

// Kerning answers by glyph pair in one flat array, open-addressed: text asks for every pair of
// neighbours, and a look-up here reads one or two cache lines where a node map chases pointers.
// Not synchronised: its owner locks.
class KerningPairCache {
public:
    std::optional<KerningValue> find(int first, int second) const;
    // Keeps the first answer given for a pair.
    void insert(int first, int second, KerningValue value);
    size_t size() const noexcept { return count; }

private:
    struct Slot {
        // Glyph ids are never negative, so no pair has this key.
        uint64_t key = emptyKey;
        KerningValue value;
    };
    static constexpr uint64_t emptyKey = ~uint64_t{0};

    static uint64_t keyOf(int first, int second);
    size_t slotOf(uint64_t key) const;
    void grow();

    std::vector<Slot> slots;
    size_t count = 0;
};

} // namespace Drawing::Fonts
