/*
 * Provides the replaceable process clock, strict parsing of numbers and MD5 digests. The clock is
 * one function object behind one mutex, which both reading and replacing it take. The digest keeps
 * a single context, initialised on construction and again after a successful digest, so update can
 * follow either directly.
 */
#include "core/Utilities.h"

#include "core/Exception.h"

#include <charconv>
#include <ctime>
#include <mutex>
#include <openssl/evp.h>
#include <string>

namespace Core {

namespace {

std::mutex& clockMutex()
{
    static std::mutex mutex;
    return mutex;
}

DateTime::Clock& currentClock()
{
    static DateTime::Clock clock;
    return clock;
}

DateTime systemDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
    return DateTime(static_cast<uint16_t>(parts.tm_year + 1900), static_cast<uint16_t>(parts.tm_mon + 1),
                    static_cast<uint16_t>(parts.tm_mday));
}

} // namespace

DateTime DateTime::getCurrentGMTTime()
{
    std::lock_guard lock(clockMutex());
    // A clock that was set runs while the mutex is held, so it must not call getCurrentGMTTime or
    // setClock itself.
    return currentClock() ? currentClock()() : systemDate();
}

DateTime::Clock DateTime::setClock(Clock clock)
{
    std::lock_guard lock(clockMutex());
    Clock previous = std::move(currentClock());
    currentClock() = std::move(clock);
    return previous;
}

namespace Format {

namespace {

template <class T>
bool parseWhole(const String& text, T& value) noexcept
{
    const std::u16string& units = text.u16();
    size_t first = 0;
    size_t last = units.size();
    while (first < last && (units[first] == u' ' || units[first] == u'\t'))
        ++first;
    while (last > first && (units[last - 1] == u' ' || units[last - 1] == u'\t'))
        --last;
    // Blank text is refused, and the limit of 64 units leaves the last byte of narrow zero.
    if (first == last || last - first > 64)
        return false;
    char narrow[65] = {};
    size_t count = 0;
    for (size_t i = first; i < last; ++i) {
        // Without this check the cast could turn a foreign character into a digit: U+0131 would
        // become 0x31, which is "1".
        if (units[i] > 0x7F)
            return false;
        narrow[count++] = static_cast<char>(units[i]);
    }
    // from_chars does not accept a leading plus, so "+7" is read from the "7".
    const char* begin = narrow[0] == '+' ? narrow + 1 : narrow;
    T parsed{};
    const auto [end, error] = std::from_chars(begin, narrow + count, parsed);
    // Parsing must reach the end: "12pt" stops at "p" and fails. The caller's value is written
    // only on success.
    if (error != std::errc() || end != narrow + count)
        return false;
    value = parsed;
    return true;
}

} // namespace

bool parseInt(const String& text, int& value) noexcept
{
    return parseWhole(text, value);
}

bool parseFloat(const String& text, float& value) noexcept
{
    return parseWhole(text, value);
}

} // namespace Format

struct MD5MessageDigest::Context {
    EVP_MD_CTX* handle = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(handle); }
};

MD5MessageDigest::MD5MessageDigest() : context(std::make_unique<Context>())
{
    if (!context->handle || EVP_DigestInit_ex(context->handle, EVP_md5(), nullptr) != 1)
        raise(UnreacheableCodeException("MD5 digest could not be initialised"), __FILE__, __LINE__);
}

MD5MessageDigest::~MD5MessageDigest() = default;

void MD5MessageDigest::update(const uint8_t* data, size_t size)
{
    // With size 0 data is never looked at, so it may be null.
    if (size && EVP_DigestUpdate(context->handle, data, size) != 1)
        raise(UnreacheableCodeException("MD5 digest update failed"), __FILE__, __LINE__);
}

ByteArray MD5MessageDigest::digest()
{
    ByteArray result(16);
    unsigned int length = 0;
    // Finishing ends the context's use, so it is initialised again here for the next message.
    if (EVP_DigestFinal_ex(context->handle, result.ptr(), &length) != 1 || length != 16
        || EVP_DigestInit_ex(context->handle, EVP_md5(), nullptr) != 1)
        raise(UnreacheableCodeException("MD5 digest could not be finished"), __FILE__, __LINE__);
    return result;
}

} // namespace Core
