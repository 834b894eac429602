#pragma once

#include "core/SmartPtr.h"
#include "core/Stream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Drawing::PS {

// Hands what it is given to `target` with every CR LF, and every CR alone, turned into LF: the
// line end of compact output, made in one place for everything a document writes. The file holds no binary data
// (font programs and images are written in hexadecimal or ASCII85, strings escape every control
// character), and the interpreter reads both line ends alike, also inside a string literal, so
// the drawing stays the same. A CR at the end of one write waits for the next.
class PSLineFeedStream : public Core::IO::Stream {
public:
    explicit PSLineFeedStream(SmartPtr<Core::IO::Stream> target);

    int64_t length() override;
    int64_t seek(int64_t position, Core::IO::SeekOrigin origin) override;
    size_t readBytes(uint8_t* buffer, size_t count) override;
    void writeBytes(const uint8_t* data, size_t count) override;
    // Writes the line end of a CR still waiting (the last byte given), then flushes the target.
    void flush() override;

private:
    SmartPtr<Core::IO::Stream> target;
    bool carriageReturnHeld = false;
    // The bytes of one write as the target gets them, in one write.
    std::vector<uint8_t> converted;
};

} // namespace Drawing::PS
