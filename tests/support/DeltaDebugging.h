#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace kvpsTest {

// Delta debugging: a part of `items` (in their order) for which `fails` still holds, found by
// leaving out ever smaller chunks, halving them down to single items; no single item of the
// result can go. `fails(items)` is expected to hold.
template <class Item>
std::vector<Item> reduceFailing(std::vector<Item> items, const std::function<bool(const std::vector<Item>&)>& fails)
{
    if (fails({}))
        return {};
    size_t chunks = 2;
    while (items.size() >= 2) {
        const size_t chunk = (items.size() + chunks - 1) / chunks;
        bool reduced = false;
        for (size_t start = 0; start < items.size() && !reduced; start += chunk) {
            std::vector<Item> rest(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(start));
            rest.insert(rest.end(), items.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, items.size())),
                        items.end());
            if (fails(rest)) {
                items = std::move(rest);
                chunks = std::max<size_t>(chunks - 1, 2);
                reduced = true;
            }
        }
        if (!reduced) {
            if (chunk == 1)
                break;
            chunks = std::min(chunks * 2, items.size());
        }
    }
    return items;
}

} // namespace kvpsTest
