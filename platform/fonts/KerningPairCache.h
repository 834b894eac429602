#pragma once

#include "fonts/FontProgram.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Drawing::Fonts {

// Kerning answers by glyph pair in one flat array, open-addressed: text asks for every pair of
// neighbours, and a look-up here reads one or two cache lines where a node map chases pointers.
// Not synchronised: its owner locks.
class KerningPairCache {
public:
    // The answer kept for the pair, or nullptr; valid until the next insert. Inline, as text looks
    // a pair up for every glyph, and a pointer: an optional of this small struct went back and
    // forth through the stack in pieces whose reads waited for the writes.
    const KerningValue* find(int first, int second) const
    {
        if (slots.empty())
            return nullptr;
        const uint64_t key = keyOf(first, second);
        for (size_t at = slotOf(key);; at = (at + 1) & (slots.size() - 1)) {
            if (slots[at].key == key)
                return &slots[at].value;
            if (slots[at].key == emptyKey)
                return nullptr;
        }
    }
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

    static uint64_t keyOf(int first, int second)
    {
        if (first < 0 || second < 0)
            refuseNegativeGlyph();
        return (static_cast<uint64_t>(static_cast<uint32_t>(first)) << 32) | static_cast<uint32_t>(second);
    }
    // Fibonacci hashing: the top bits of the product spread neighbouring ids over the table.
    size_t slotOf(uint64_t key) const noexcept
    {
        const auto mask = slots.size() - 1;
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    [[noreturn]] static void refuseNegativeGlyph();
    void grow();

    std::vector<Slot> slots;
    size_t count = 0;
};

} // namespace Drawing::Fonts
