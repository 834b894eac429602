/*
 * Collects ints and texts in the order of the add calls, which return the array itself so that
 * they chain, as in add(3).add(name).
 */
#pragma once

#include "core/String.h"

#include <variant>

namespace Core {

// Message arguments: a list of ints and texts.
class VariantArray {
public:
    using Value = std::variant<int, String>;

    VariantArray& add(int value)
    {
        values.emplace_back(value);
        return *this;
    }
    VariantArray& add(const String& value)
    {
        values.emplace_back(value);
        return *this;
    }
    int size() const noexcept { return static_cast<int>(values.size()); }
    // A negative index becomes a huge size_t, so it counts as past the end.
    const Value& operator[](int index) const { return values.at(static_cast<size_t>(index)); }
    auto begin() const noexcept { return values.begin(); }
    auto end() const noexcept { return values.end(); }

private:
    Vector<Value> values;
};

} // namespace Core
