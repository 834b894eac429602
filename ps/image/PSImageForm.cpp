#include "image/PSImageForm.h"

#include "core/Exception.h"
#include "drawing/ColorSpace.h"
#include "image/PSHexEncoder.h"
#include "syntax/PSLine.h"
#include "syntax/PSSyntax.h"

#include <algorithm>

namespace Drawing::PS {

namespace {

// Seven characters per entry: a line of 32 entries stays within the 255 characters DSC allows.
constexpr size_t paletteEntriesPerLine = 32;

void writeIndexedSpace(const SmartPtr<Core::IO::Stream>& stream, const PSImageSamples& samples)
{
    const std::vector<SmartPtr<RGBColor>> palette = samples.getPalette();
    PSLine head;
    head.text("[/Indexed /DeviceRGB ").integer(static_cast<int64_t>(palette.size()) - 1).text("\n<");
    head.writeLineTo(*stream);
    for (size_t first = 0; first < palette.size(); first += paletteEntriesPerLine) {
        const size_t last = std::min(palette.size(), first + paletteEntriesPerLine);
        PSLine entries;
        for (size_t index = first; index < last; ++index) {
            PSSyntax::appendHexByte(entries, palette[index]->getR());
            PSSyntax::appendHexByte(entries, palette[index]->getG());
            PSSyntax::appendHexByte(entries, palette[index]->getB());
            entries.character(' ');
        }
        if (last == palette.size())
            entries.text(">\n] setcolorspace");
        entries.writeLineTo(*stream);
    }
}

} // namespace

void PSImageForm::writeLine(const SmartPtr<Core::IO::Stream>& stream, std::string_view text)
{
    PSLine line;
    line.text(text);
    line.writeLineTo(*stream);
}

void PSImageForm::writeHead(const SmartPtr<Core::IO::Stream>& stream, std::string_view key,
                            const PSImageSamples& samples)
{
    PSLine name;
    name.text("/Img_").text(key).text(" <<");
    name.writeLineTo(*stream);
    writeLine(stream, "/FormType 1");
    PSLine box;
    box.text("/BBox [0 0 ").integer(samples.getWidth()).character(' ').integer(samples.getHeight()).character(']');
    box.writeLineTo(*stream);
}

void PSImageForm::writeColorSpace(const SmartPtr<Core::IO::Stream>& stream, const PSImageSamples& samples)
{
    switch (samples.getKind()) {
    case ColorSpaceCMYK:
        writeLine(stream, "/DeviceCMYK setcolorspace");
        break;
    case ColorSpaceRGB:
        writeLine(stream, "/DeviceRGB setcolorspace");
        break;
    case ColorSpaceGray:
        writeLine(stream, "/DeviceGray setcolorspace");
        break;
    case ColorSpaceIndexed:
        writeIndexedSpace(stream, samples);
        break;
    default:
        Core::raise(Core::UnreacheableCodeException("a one-bit image has no form"), __FILE__, __LINE__);
    }
}

void PSImageForm::writeImageDictionary(const SmartPtr<Core::IO::Stream>& stream, const PSImageSamples& samples)
{
    writeLine(stream, "<<\n/ImageType 1");
    PSLine size;
    size.text("/Width ").integer(samples.getWidth()).text("\n/Height ").integer(samples.getHeight()).character(' ');
    size.writeLineTo(*stream);
    writeLine(stream, "/BitsPerComponent 8");
    switch (samples.getKind()) {
    case ColorSpaceCMYK:
        writeLine(stream, "/Decode [0 1 0 1 0 1 0 1]");
        break;
    case ColorSpaceRGB:
        writeLine(stream, "/Decode [0 1 0 1 0 1]");
        break;
    case ColorSpaceGray:
        writeLine(stream, "/Decode [0 1]");
        break;
    default:
        writeLine(stream, "/Decode [0 255]");
        break;
    }
    writeLine(stream, "/Interpolate false");
}

void PSImageForm::writeEnd(const SmartPtr<Core::IO::Stream>& stream, const PSImageSamples& samples)
{
    PSLine matrix;
    matrix.text("/ImageMatrix [").integer(samples.getWidth()).text(" 0 0 ").integer(samples.getHeight());
    matrix.text(" 0 0]");
    matrix.writeLineTo(*stream);
    PSLine end;
    end.text(">> image\n} bind\n>>\ndef");
    end.writeLineTo(*stream);
}

void PSImageForm::writeOneBitString(const SmartPtr<Core::IO::Stream>& stream, std::string_view key,
                                    const PSImageSamples& samples)
{
    PSLine name;
    name.text("/Img_").text(key).text("\n<");
    name.writeTo(*stream);
    PSHexEncoder encoder(stream);
    encoder.encode(samples.data(), samples.size());
    encoder.finish();
    writeLine(stream, " def");
}

} // namespace Drawing::PS
