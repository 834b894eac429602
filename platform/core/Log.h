#pragma once

#include "core/String.h"

#include <functional>

namespace Core {

// Severities: lower is more severe.
enum LogSeverity : int {
    LogError = 1,
    LogWarning = 2,
    LogInfo = 4,
    LogDebug = 6,
    LogTrace = 8,
};

// Process-wide log. Messages go to a sink (by default stderr) when their severity is enabled;
// by default warnings and errors are.
class Log {
public:
    using Sink = std::function<void(int severity, const String& text)>;

    static bool isLoggingEnabled(int severity) noexcept;
    static void trace(const String& text);
    static void warning(const String& text);
    static void error(const String& text);
    static void write(int severity, const String& text);

    // Messages of `severity` and more severe are written.
    static void setMaxSeverity(int severity) noexcept;
    static int getMaxSeverity() noexcept;
    // Replaces the sink; an empty sink restores stderr. Returns the previous one.
    static Sink setSink(Sink sink);
};

} // namespace Core
