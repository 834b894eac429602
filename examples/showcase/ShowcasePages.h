#pragma once

#include "kvps.h"

#include <functional>
#include <vector>

namespace Showcase {

// One page of the showcase: its size and what is drawn on it.
struct Page {
    Drawing::SizeF size;
    std::function<void(Drawing::PS::PSDocument&)> draw;
};

const std::vector<Page>& pages();

} // namespace Showcase
