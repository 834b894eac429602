#pragma once

#include <atomic>
#include <typeinfo>

namespace Core {

// Base of every shared object: an intrusive reference count. The last Release destroys the
// object through OnFinalRelease, so a subclass can change how it is disposed of.
class Object {
public:
    Object() = default;
    // A copy is a new object: it starts without references of its own.
    Object(const Object&) noexcept {}
    Object& operator=(const Object&) noexcept { return *this; }
    virtual ~Object() = default;

    void AddRef() const noexcept { refCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() const noexcept
    {
        if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            const_cast<Object*>(this)->OnFinalRelease();
    }
    int getRefCount() const noexcept { return refCount.load(std::memory_order_relaxed); }

protected:
    virtual void OnFinalRelease() { delete this; }

private:
    mutable std::atomic<int> refCount{0};
};

// `object` as a `Target` (its class or a subclass), or null. The class itself, the common case,
// costs one comparison of type identities; the cast, which walks the class tree, is left for the
// rest. Paints and colours are compared so on every drawing call.
template <class Target, class Source>
const Target* objectAs(const Source& object)
{
    if (typeid(object) == typeid(Target))
        return static_cast<const Target*>(&object);
    return dynamic_cast<const Target*>(&object);
}

} // namespace Core
