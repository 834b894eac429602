/*
 * Diverts log messages into a vector through a sink that points at this object, which is why it
 * cannot be copied. Nested captures must end in reverse order, since each puts back the sink it
 * replaced.
 */
#pragma once

#include "core/Log.h"

#include <string>
#include <vector>

namespace kvpsTest {

// Collects the log's messages while it lives, then restores the previous sink.
class LogCapture {
public:
    LogCapture()
        : previous(Core::Log::setSink([this](int severity, const Core::String& text) {
              messages.push_back({severity, text.toUTF8()});
          }))
    {}
    ~LogCapture() { Core::Log::setSink(previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Message {
        int severity;
        std::string text;
    };

    std::vector<std::string> warnings() const
    {
        std::vector<std::string> result;
        for (const Message& message : messages) {
            if (message.severity == Core::LogWarning)
                result.push_back(message.text);
        }
        return result;
    }

    std::vector<Message> messages;

private:
    // Declared after `messages`, so the vector already exists when the constructor installs the
    // sink.
    Core::Log::Sink previous;
};

} // namespace kvpsTest
