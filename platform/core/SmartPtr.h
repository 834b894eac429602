/*
 * Reference counting in which the object itself is told of its holders: a non-empty SmartPtr
 * stands for one AddRef, which its destructor pays back with Release. Copying adds a reference;
 * moving carries the existing one over and leaves the source empty. Assignment and reset build a
 * temporary and swap with it, so the old object is released last, when the temporary dies.
 */
#pragma once

#include "core/Object.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Core {

// Throws NullPointerException; kept out of line so SmartPtr stays light.
[[noreturn]] void throwNullPointer(const char* what);

// Holds one reference on a Core::Object. Dereferencing an empty pointer throws
// NullPointerException instead of crashing.
template <class T>
class SmartPtr {
public:
    SmartPtr() noexcept = default;
    SmartPtr(std::nullptr_t) noexcept {}
    // Adds a reference instead of adopting one: a pointer taken from detach() and wrapped again
    // here is counted twice.
    SmartPtr(T* object) noexcept : pointer(object) { acquire(); }
    SmartPtr(const SmartPtr& other) noexcept : pointer(other.pointer) { acquire(); }
    SmartPtr(SmartPtr&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    SmartPtr(const SmartPtr<U>& other) noexcept : pointer(other.get())
    {
        acquire();
    }
    // detach() empties the source without a Release, so its reference becomes this one's and the
    // count does not change.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    SmartPtr(SmartPtr<U>&& other) noexcept : pointer(other.detach())
    {}
    ~SmartPtr() { releaseHeld(); }

    SmartPtr& operator=(const SmartPtr& other) noexcept
    {
        // The copy takes its reference before the old one is dropped, which keeps the object alive
        // on self-assignment.
        SmartPtr(other).swap(*this);
        return *this;
    }
    SmartPtr& operator=(SmartPtr&& other) noexcept
    {
        SmartPtr(std::move(other)).swap(*this);
        return *this;
    }

    T* get() const noexcept { return pointer; }
    T* operator->() const
    {
        if (!pointer)
            throwNullPointer("dereferencing an empty SmartPtr");
        return pointer;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const noexcept { return pointer != nullptr; }
    bool isNull() const noexcept { return pointer == nullptr; }

    // The member is already null when the temporary releases the object, so a destructor that
    // reaches back here sees an empty pointer.
    void reset() noexcept { SmartPtr().swap(*this); }
    void swap(SmartPtr& other) noexcept { std::swap(pointer, other.pointer); }
    // Gives up the reference without releasing it.
    T* detach() noexcept { return std::exchange(pointer, nullptr); }

    // Run-time type test: empty when the object is not a U.
    template <class U>
    SmartPtr<U> dynamicCast() const noexcept
    {
        // A failed cast gives null, which takes no reference; a successful one gives the result a
        // reference of its own.
        return SmartPtr<U>(dynamic_cast<U*>(pointer));
    }

    friend bool operator==(const SmartPtr& a, const SmartPtr& b) noexcept { return a.pointer == b.pointer; }
    friend bool operator==(const SmartPtr& a, std::nullptr_t) noexcept { return a.pointer == nullptr; }

private:
    void acquire() const noexcept
    {
        if (pointer)
            pointer->AddRef();
    }
    void releaseHeld() noexcept
    {
        if (pointer)
            pointer->Release();
    }

    T* pointer = nullptr;
};

template <class T, class... Args>
SmartPtr<T> make(Args&&... args)
{
    return SmartPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace Core

using Core::SmartPtr;
