/*
 * Sends sample bytes to a stream through one of the two text encoders, after compressing them when
 * asked. Each call uses a fresh encoder and finishes it, so every call yields one complete,
 * terminated piece of data.
 */
#include "image/PSImageDataWriter.h"

#include "compression/ByteArrayZipper.h"
#include "image/PSASCII85Encoder.h"
#include "image/PSHexEncoder.h"

namespace Drawing::PS {

namespace {

void writeText(const SmartPtr<Core::IO::Stream>& stream, const uint8_t* data, size_t size, PSImageDataWriter::Text text)
{
    if (text == PSImageDataWriter::ASCII85) {
        PSASCII85Encoder encoder(stream);
        encoder.encode(data, size);
        encoder.finish();
        return;
    }
    PSHexEncoder encoder(stream);
    encoder.encode(data, size);
    encoder.finish();
    // These bytes bypass the encoder's buffer, so they must follow finish, which flushes it;
    // earlier they would land ahead of the digits.
    static constexpr uint8_t crlf[2] = {'\r', '\n'};
    stream->writeBytes(crlf, sizeof crlf);
}

} // namespace

void PSImageDataWriter::write(const SmartPtr<Core::IO::Stream>& stream, const uint8_t* data, size_t size, Text text,
                              bool compressed)
{
    if (!compressed) {
        writeText(stream, data, size, text);
        return;
    }
    const Core::ByteArray zipped = Compression::ByteArrayZipper::compress(data, size);
    writeText(stream, zipped.ptr(), zipped.size(), text);
}

} // namespace Drawing::PS
