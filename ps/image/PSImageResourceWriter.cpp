#include "image/PSImageResourceWriter.h"

#include "core/Encoder.h"
#include "core/Exception.h"
#include "image/PSImageDataWriter.h"
#include "image/PSImageForm.h"
#include "image/PSImageSamples.h"
#include "syntax/PSLine.h"

#include <string>

namespace Drawing::PS {

namespace {

// source count -> array. The array is made at its final length and filled by count, so however
// large the image, the operand stack holds a few objects only; 65,535 is the longest string an
// interpreter must support. The source is then read to its end of data, so that the scanner goes
// on after the encoded text.
constexpr std::string_view createDataArray =
    "/CreateDataArray\n"
    "{ /remaining exch def /temp exch def\n"
    "remaining 65534 add 65535 idiv array\n"
    "0 1 2 index length 1 sub {\n"
    "1 index exch\n"
    "remaining 65535 lt { remaining } { 65535 } ifelse\n"
    "/remaining remaining 2 index sub def\n"
    "string temp exch readstring pop put\n"
    "} for\n"
    "temp flushfile\n"
    "}\n"
    "\t\tbind def";

// The filter chain that decodes the data text, ending where the byte count follows.
std::string_view filterChain(ImageEncodeType encodeType)
{
    switch (encodeType) {
    case ImageEncodeType::Hex:
        return "currentfile\n/ASCIIHexDecode filter ";
    case ImageEncodeType::ASCII85:
        return "currentfile\n/ASCII85Decode filter ";
    case ImageEncodeType::FlateHex:
        return "currentfile\n/ASCIIHexDecode filter\n/FlateDecode filter ";
    case ImageEncodeType::FlateASCII85:
        return "currentfile\n/ASCII85Decode filter\n/FlateDecode filter ";
    default:
        Core::raise(Core::UnreacheableCodeException("unknown image encoding"), __FILE__, __LINE__);
    }
}

// Img_<key>: - -> string, the next string of ImageData_<key>. An image call takes exactly all
// strings, so the counter Img_<key>_n is back at 0 for the next call.
void writeOneBitProcedure(const SmartPtr<Core::IO::Stream>& stream, const std::string& name)
{
    PSLine counter;
    counter.text("/Img_").text(name).text("_n 0 def");
    counter.writeLineTo(*stream);
    PSLine procedure;
    procedure.text("/Img_").text(name).text(" {\nImageData_").text(name).text(" Img_").text(name).text("_n get\n");
    procedure.text("/Img_").text(name).text("_n\nImg_").text(name).text("_n 1 add\nImageData_").text(name);
    procedure.text(" length mod store\n} bind def");
    procedure.writeLineTo(*stream);
}

} // namespace

PSImageResourceWriter::PSImageResourceWriter(SmartPtr<Core::IO::Stream> target, ImageEncodeType type)
    : stream(std::move(target)), encodeType(type)
{
    // Refuses an encoding it cannot write before anything is written.
    filterChain(encodeType);
    if (!stream)
        Core::throwNullPointer("the image resource stream");
}

void PSImageResourceWriter::writeProcedures()
{
    PSImageForm::writeLine(stream, createDataArray);
}

void PSImageResourceWriter::writeDataArray(const std::string& name, const uint8_t* data, size_t size,
                                           ImageEncodeType type)
{
    PSLine dataName;
    dataName.text("/ImageData_").text(name).character('\n');
    dataName.writeLineTo(*stream);
    PSLine chain;
    chain.text(filterChain(type)).integer(static_cast<int64_t>(size)).text(" CreateDataArray");
    chain.writeLineTo(*stream);
    const bool ascii85 = type == ImageEncodeType::ASCII85 || type == ImageEncodeType::FlateASCII85;
    const bool compressed = type == ImageEncodeType::FlateHex || type == ImageEncodeType::FlateASCII85;
    PSImageDataWriter::write(stream, data, size, ascii85 ? PSImageDataWriter::ASCII85 : PSImageDataWriter::Hexadecimal,
                             compressed);
    PSImageForm::writeLine(stream, "def");
}

void PSImageResourceWriter::writeJpeg(const std::string& name, const JpegImage& jpeg, const PSImageLayout& layout)
{
    const std::vector<uint8_t>& data = jpeg.getJpegData();
    writeDataArray(name, data.data(), data.size(), ImageEncodeType::ASCII85);
    PSImageForm::writeHead(stream, name, layout.getWidth(), layout.getHeight());
    PSImageForm::writeLine(stream, "/Matrix [1 0 0 1 0 0]\n/PaintProc\n{\npop\nuserdict /i 0 put");
    PSImageForm::writeDeviceColorSpace(stream, layout.getKind());
    PSLine decode;
    decode.text("/Decode [");
    for (size_t i = 0; i < jpeg.getDecode().size(); ++i)
        (i == 0 ? decode : decode.character(' ')).shortest(jpeg.getDecode()[i]);
    decode.character(']');
    PSImageForm::writeImageDictionary(stream, layout.getWidth(), layout.getHeight(), decode.view());
    // - -> string: the strings of the array in turn, then the empty string, which ends the
    // filter's data: DCTDecode may read past the image's last byte.
    PSLine source;
    source.text("/DataSource {\ni ImageData_").text(name).text(" length lt\n{ ImageData_").text(name);
    source.text(" i get /i i 1 add store } { () } ifelse\n} bind /DCTDecode filter");
    source.writeLineTo(*stream);
    PSImageForm::writeEnd(stream, layout.getWidth(), layout.getHeight());
}

void PSImageResourceWriter::write(const Core::String& key, SmartPtr<Image> image)
{
    const std::string name = Core::Encoder::convertStringToMultibyte(key);
    {
        const PSImageLayout layout(*image);
        if (layout.isEmpty())
            return;
        if (const JpegImage* jpeg = layout.getJpeg()) {
            writeJpeg(name, *jpeg, layout);
            return;
        }
    }
    const PSImageSamples samples(std::move(image));
    if (samples.getKind() == ColorSpaceOneBit && samples.size() <= PSImageLayout::maximumStringBytes) {
        PSImageForm::writeOneBitString(stream, name, samples);
        return;
    }
    writeDataArray(name, samples.data(), samples.size(), encodeType);
    if (samples.getKind() == ColorSpaceOneBit) {
        writeOneBitProcedure(stream, name);
        return;
    }

    PSImageForm::writeHead(stream, name, samples.getWidth(), samples.getHeight());
    PSImageForm::writeLine(stream, "/Matrix [1 0 0 1 0 0]\n/PaintProc\n{\npop\nuserdict /i 0 put");
    PSImageForm::writeColorSpace(stream, samples);
    PSImageForm::writeImageDictionary(stream, samples);
    PSImageForm::writeLine(stream, "/DataSource {");
    PSLine source;
    source.text("ImageData_").text(name).text(" i get");
    source.writeLineTo(*stream);
    PSImageForm::writeLine(stream, "/i i 1 add store} bind");
    PSImageForm::writeEnd(stream, samples.getWidth(), samples.getHeight());
}

} // namespace Drawing::PS
