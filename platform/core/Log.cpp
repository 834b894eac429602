/*
 * Filters messages by a process-wide severity threshold, then hands them to the installed sink or
 * to stderr. The threshold is a lone atomic, read without the lock so that disabled messages stay
 * cheap; one mutex guards both the sink and its use.
 */
#include "core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Core {

namespace {

std::atomic<int> maxSeverity{LogWarning};

std::mutex& sinkMutex()
{
    // Built on first use, so logging also works while other files' static objects are being
    // constructed.
    static std::mutex mutex;
    return mutex;
}

Log::Sink& currentSink()
{
    static Log::Sink sink;
    return sink;
}

const char* severityName(int severity)
{
    switch (severity) {
    case LogError:
        return "error";
    case LogWarning:
        return "warning";
    case LogTrace:
        return "trace";
    default:
        return "info";
    }
}

} // namespace

bool Log::isLoggingEnabled(int severity) noexcept
{
    return severity <= maxSeverity.load(std::memory_order_relaxed);
}

void Log::write(int severity, const String& text)
{
    if (!isLoggingEnabled(severity))
        return;
    // Held while the sink runs, which keeps messages from interleaving. The mutex is not
    // recursive, so a sink must not log an enabled message or call setSink.
    std::lock_guard lock(sinkMutex());
    if (currentSink())
        currentSink()(severity, text);
    else
        std::fprintf(stderr, "kvps %s: %s\n", severityName(severity), text.toUTF8().c_str());
}

void Log::trace(const String& text)
{
    write(LogTrace, text);
}

void Log::warning(const String& text)
{
    write(LogWarning, text);
}

void Log::error(const String& text)
{
    write(LogError, text);
}

void Log::setMaxSeverity(int severity) noexcept
{
    maxSeverity.store(severity, std::memory_order_relaxed);
}

int Log::getMaxSeverity() noexcept
{
    return maxSeverity.load(std::memory_order_relaxed);
}

Log::Sink Log::setSink(Sink sink)
{
    // Waits for a message in progress: after the return, `write` no longer calls the previous
    // sink.
    std::lock_guard lock(sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace Core
