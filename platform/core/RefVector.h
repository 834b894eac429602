#pragma once

#include "core/Object.h"
#include "core/String.h"

namespace Core {

// A vector shared by reference count, for lists handed between libraries (a run's glyph ids)
// without copying them.
template <class T>
class RefVector : public Object, public Vector<T> {
public:
    using Vector<T>::Vector;
    RefVector() = default;
    explicit RefVector(Vector<T> items) noexcept : Vector<T>(std::move(items)) {}
};

} // namespace Core
