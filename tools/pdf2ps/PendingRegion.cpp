/*
 * Gathers boxes and merges them as they arrive, so that the stored ones never overlap and never
 * exceed maxBoxes. Taking them leaves the region empty for the next round.
 */
#include "PendingRegion.h"

#include <algorithm>
#include <utility>

namespace Pdf2Ps {

namespace {

double areaOf(const DeviceBox& box)
{
    return box.isEmpty() ? 0 : (box.xMax - box.xMin) * (box.yMax - box.yMin);
}

} // namespace

void PendingRegion::add(const DeviceBox& box)
{
    if (box.isEmpty())
        return;
    DeviceBox merged = box;
    // A merged box may reach boxes the new one did not: merge until none overlaps.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = boxes.begin(); it != boxes.end();) {
            if (it->overlaps(merged)) {
                merged = merged.hull(*it);
                it = boxes.erase(it);
                grew = true;
            } else {
                ++it;
            }
        }
    }
    if (boxes.size() < maxBoxes) {
        boxes.push_back(merged);
        return;
    }
    // The cost of a merge is the area it adds: a box of 10 by 10 whose hull with the new one is 10
    // by 30 costs 200.
    const auto growth = [&](const DeviceBox& other) { return areaOf(other.hull(merged)) - areaOf(other); };
    const auto nearest = std::min_element(
        boxes.begin(), boxes.end(), [&](const DeviceBox& a, const DeviceBox& b) { return growth(a) < growth(b); });
    // Computed before the erase, which invalidates the iterator. The joined box may now overlap
    // others, so it goes through add again; with one box fewer stored there is room, and the
    // recursion ends.
    const DeviceBox joined = nearest->hull(merged);
    boxes.erase(nearest);
    add(joined);
}

bool PendingRegion::overlaps(const DeviceBox& box) const
{
    return std::any_of(boxes.begin(), boxes.end(), [&](const DeviceBox& pending) { return pending.overlaps(box); });
}

std::vector<DeviceBox> PendingRegion::take()
{
    return std::exchange(boxes, {});
}

} // namespace Pdf2Ps
