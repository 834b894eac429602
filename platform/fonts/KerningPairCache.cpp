/*
 * Stores kerning answers in a hash table whose slot count is a power of two, so masking with the
 * size minus one wraps a probe. An insert makes room first, then probes onward from the key's home
 * slot. Nothing is removed, so an empty slot proves a key absent.
 */
#include "fonts/KerningPairCache.h"

#include "core/Exception.h"

namespace Drawing::Fonts {

void KerningPairCache::refuseNegativeGlyph()
{
    Core::raise(Core::InvalidArgumentException("a kerning pair of a negative glyph id"), __FILE__, __LINE__);
}

void KerningPairCache::insert(int first, int second, KerningValue value)
{
    const uint64_t key = keyOf(first, second);
    // At most half full, so that every probe ends soon at an empty slot.
    if (2 * (count + 1) > slots.size())
        grow();
    for (size_t at = slotOf(key);; at = (at + 1) & (slots.size() - 1)) {
        if (slots[at].key == key)
            return;
        if (slots[at].key == emptyKey) {
            slots[at] = {key, value};
            ++count;
            return;
        }
    }
}

void KerningPairCache::grow()
{
    // Growth runs 64, 128, 256: the 33rd pair gives 2 * 33 > 64 and doubles the table.
    std::vector<Slot> old(slots.empty() ? 64 : 2 * slots.size());
    old.swap(slots);
    for (const Slot& slot : old) {
        if (slot.key == emptyKey)
            continue;
        // The home slot depends on the table size, so entries are placed anew, not copied across.
        size_t at = slotOf(slot.key);
        while (slots[at].key != emptyKey)
            at = (at + 1) & (slots.size() - 1);
        slots[at] = slot;
    }
}

} // namespace Drawing::Fonts
