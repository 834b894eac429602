#include "document/PSLineFeedStream.h"

#include "core/Exception.h"

#include <cstring>

namespace Drawing::PS {

namespace {

constexpr uint8_t lineFeed = '\n';

} // namespace

PSLineFeedStream::PSLineFeedStream(SmartPtr<Core::IO::Stream> target) : target(std::move(target))
{
    if (!this->target)
        Core::throwNullPointer("a line-end stream without a target");
}

int64_t PSLineFeedStream::length()
{
    return target->length() + (carriageReturnHeld ? 1 : 0);
}

int64_t PSLineFeedStream::seek(int64_t, Core::IO::SeekOrigin)
{
    Core::raise(Core::UnreacheableCodeException("a document's output is written in order"), __FILE__, __LINE__);
}

size_t PSLineFeedStream::readBytes(uint8_t*, size_t)
{
    Core::raise(Core::UnreacheableCodeException("a document's output is never read back"), __FILE__, __LINE__);
}

void PSLineFeedStream::writeBytes(const uint8_t* data, size_t count)
{
    if (count == 0)
        return;
    // Room for every byte and a held line end, kept from write to write: the runs between line
    // ends are copied by pointer, never inserted one by one.
    if (converted.size() < count + 1)
        converted.resize(count + 1);
    uint8_t* out = converted.data();
    if (carriageReturnHeld && data[0] != '\n')
        *out++ = lineFeed;
    carriageReturnHeld = false;
    const uint8_t* const end = data + count;
    for (const uint8_t* run = data; run < end;) {
        const auto* cr = static_cast<const uint8_t*>(std::memchr(run, '\r', static_cast<size_t>(end - run)));
        const uint8_t* const runEnd = cr ? cr : end;
        std::memcpy(out, run, static_cast<size_t>(runEnd - run));
        out += runEnd - run;
        if (!cr)
            break;
        if (cr + 1 == end) {
            carriageReturnHeld = true;
            break;
        }
        // The CR of a CR LF is dropped; a lone one becomes LF.
        if (cr[1] != '\n')
            *out++ = lineFeed;
        run = cr + 1;
    }
    const auto length = static_cast<size_t>(out - converted.data());
    if (length > 0)
        target->writeBytes(converted.data(), length);
}

void PSLineFeedStream::flush()
{
    if (carriageReturnHeld) {
        carriageReturnHeld = false;
        target->writeBytes(&lineFeed, 1);
    }
    target->flush();
}

} // namespace Drawing::PS
