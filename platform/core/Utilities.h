#pragma once

#include "core/ByteArray.h"
#include "core/String.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace Core {

// A date in UTC.
class DateTime {
public:
    DateTime(uint16_t year, uint16_t month, uint16_t day) : year(year), month(month), day(day) {}
    // Today's date, read from the process's clock: the system clock unless one was set.
    static DateTime getCurrentGMTTime();

    // Replaces the process's clock, for callers that need repeatable output (tests); an empty
    // clock restores the system clock. Returns the previous one.
    using Clock = std::function<DateTime()>;
    static Clock setClock(Clock clock);
    uint16_t getYear() const noexcept { return year; }
    uint16_t getMonth() const noexcept { return month; }
    uint16_t getDay() const noexcept { return day; }

private:
    uint16_t year;
    uint16_t month;
    uint16_t day;
};

namespace Threading {
// An integer shared between threads.
class MTInteger {
public:
    explicit MTInteger(int initial = 0) noexcept : value(initial) {}
    // Returns the incremented value.
    int increment() noexcept { return value.fetch_add(1, std::memory_order_relaxed) + 1; }
    int get() const noexcept { return value.load(std::memory_order_relaxed); }

private:
    std::atomic<int> value;
};

// The process-wide counter of one kind of name (`Kind` is a tag type): the names it numbers
// stay distinct across every document of every thread.
template <class Kind>
MTInteger& processCounter() noexcept
{
    static MTInteger counter;
    return counter;
}
} // namespace Threading

namespace Format {
// The whole text (surrounding white space allowed) must be the number.
bool parseInt(const String& text, int& value) noexcept;
bool parseFloat(const String& text, float& value) noexcept;
} // namespace Format

namespace Math {
inline float modulus(float value) noexcept
{
    return std::fabs(value);
}
inline double modulus(double value) noexcept
{
    return std::fabs(value);
}
} // namespace Math

// MD5 through libcrypto's EVP interface.
class MD5MessageDigest {
public:
    MD5MessageDigest();
    ~MD5MessageDigest();
    MD5MessageDigest(const MD5MessageDigest&) = delete;
    MD5MessageDigest& operator=(const MD5MessageDigest&) = delete;

    void update(const uint8_t* data, size_t size);
    void update(const ByteArray& bytes) { update(bytes.ptr(), bytes.size()); }
    // The 16-byte digest; the object can then take new data.
    ByteArray digest();

private:
    struct Context;
    std::unique_ptr<Context> context;
};

} // namespace Core
