#pragma once

#include "core/Utilities.h"

namespace kvpsTest {

// Makes every document created while it lives carry `date` as its creation date, then restores
// the previous clock.
class FixedClock {
public:
    explicit FixedClock(Core::DateTime date = Core::DateTime(2024, 3, 7))
        : previous(Core::DateTime::setClock([date] { return date; }))
    {}
    ~FixedClock() { Core::DateTime::setClock(previous); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    Core::DateTime::Clock previous;
};

} // namespace kvpsTest
