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
namespace Log {

using Sink = std::function<void(int severity, const String& text)>;

bool isLoggingEnabled(int severity) noexcept;
void trace(const String& text);
void warning(const String& text);
void error(const String& text);
void write(int severity, const String& text);

// Messages of `severity` and more severe are written.
void setMaxSeverity(int severity) noexcept;
int getMaxSeverity() noexcept;
// Replaces the sink; an empty sink restores stderr. Returns the previous one.
Sink setSink(Sink sink);

} // namespace Log

} // namespace Core
