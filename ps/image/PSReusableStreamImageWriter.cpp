/*
 * Writes an image as PostScript text whose data the interpreter decodes into a seekable stream
 * while it reads the resource. The constructor settles the encoding; write then emits the named
 * data stream, followed by the form whose PaintProc reads it. The form finds the data by name, so
 * both parts carry the same key. One-bit images take a separate path and leave early.
 */
#include "image/PSReusableStreamImageWriter.h"

#include "core/Encoder.h"
#include "core/Exception.h"
#include "image/PSImageDataWriter.h"
#include "image/PSImageEncodeType.h"
#include "image/PSImageForm.h"
#include "image/PSImageSamples.h"
#include "syntax/PSLine.h"

#include <string>

namespace Drawing::PS {

namespace {

std::string_view filterDictionary(int encodeType)
{
    switch (encodeType) {
    case ImageEncodeHex:
        return "<</Filter /ASCIIHexDecode>>";
    case ImageEncodeASCII85:
        return "<</Filter /ASCII85Decode>>";
    case ImageEncodeFlateHexStream:
    case ImageEncodeFlateHexStreamAlt:
        return "<</Filter [/ASCIIHexDecode /FlateDecode]>>";
    default:
        Core::raise(Core::UnreacheableCodeException("unknown image encoding for reusable streams"), __FILE__,
                    __LINE__);
    }
}

} // namespace

PSReusableStreamImageWriter::PSReusableStreamImageWriter(SmartPtr<Core::IO::Stream> target, int type)
    : stream(std::move(target)), encodeType(type)
{
    // Refuses an encoding it cannot write before anything is written.
    filterDictionary(encodeType);
    if (!stream)
        Core::throwNullPointer("the image resource stream");
}

void PSReusableStreamImageWriter::write(const Core::String& key, SmartPtr<Image> image)
{
    const PSImageSamples samples(std::move(image));
    if (samples.getLayout().isEmpty())
        return;
    const std::string name = Core::Encoder::convertStringToMultibyte(key);
    // Tested before the first output, so an image that is too large leaves the target stream
    // untouched. Rows of 800 pixels take 100 bytes: 655 rows make 65,500 bytes and pass, 656 make
    // 65,600 and raise.
    if (samples.getKind() == ColorSpaceOneBit) {
        if (samples.size() > PSImageLayout::maximumStringBytes)
            Core::raise(Core::NotImplementedException("one-bit images of more than 65,535 bytes need the array writer"),
                        __FILE__, __LINE__);
        PSImageForm::writeOneBitString(stream, name, samples);
        return;
    }

    PSLine begin;
    begin.text("%%BeginResource: form Img_").text(name);
    begin.writeLineTo(*stream);
    PSLine dataName;
    dataName.text("/ImageData_").text(name).character('\n');
    dataName.writeLineTo(*stream);
    // The filter reads from the program text itself, so the encoded data has to follow the filter
    // line directly; the def after the data binds the finished stream to the name pushed above.
    PSImageForm::writeLine(stream, "currentfile");
    PSImageForm::writeLine(stream, filterDictionary(encodeType));
    PSImageForm::writeLine(stream, "/ReusableStreamDecode filter");
    PSImageDataWriter::write(stream, samples.data(), samples.size(),
                             encodeType == ImageEncodeASCII85 ? PSImageDataWriter::ASCII85
                                                              : PSImageDataWriter::Hexadecimal,
                             encodeType != ImageEncodeHex && encodeType != ImageEncodeASCII85);
    PSImageForm::writeLine(stream, "def");

    PSImageForm::writeHead(stream, name, samples);
    PSImageForm::writeLine(stream, "/Matrix [1 0 0 1 0 0]\n/PaintProc\n{\npop");
    // Painting leaves the stream positioned after the data it read; without the rewind a second
    // use of the form would find no samples.
    PSLine rewind;
    rewind.text("ImageData_").text(name).text(" 0 setfileposition\n");
    rewind.writeLineTo(*stream);
    PSImageForm::writeColorSpace(stream, samples);
    PSImageForm::writeImageDictionary(stream, samples);
    PSLine source;
    source.text("/DataSource ImageData_").text(name);
    source.writeLineTo(*stream);
    PSImageForm::writeEnd(stream, samples, "\n%%EndResource");
}

} // namespace Drawing::PS
