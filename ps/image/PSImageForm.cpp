/*
 * Writes the PostScript text of an image resource piece by piece; the caller puts the pieces in
 * order. A form runs from writeHead through the colour space and the image dictionary to writeEnd,
 * with the data source written by the caller between the last two. A one-bit image takes the other
 * path: writeOneBitString alone defines its samples as a string.
 */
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
    // The Indexed space wants the highest index and not the count, so a palette of 256 colours
    // writes 255.
    PSLine head;
    head.text("[/Indexed /DeviceRGB ").integer(static_cast<int64_t>(palette.size()) - 1).text("\n<");
    head.writeLineTo(*stream);
    // A palette of 40 entries gives a line of 32 and a line of 8. The spaces and line breaks
    // between entries are ignored inside a hexadecimal string.
    for (size_t first = 0; first < palette.size(); first += paletteEntriesPerLine) {
        const size_t last = std::min(palette.size(), first + paletteEntriesPerLine);
        PSLine entries;
        for (size_t index = first; index < last; ++index) {
            PSSyntax::appendHexByte(entries, palette[index]->getR());
            PSSyntax::appendHexByte(entries, palette[index]->getG());
            PSSyntax::appendHexByte(entries, palette[index]->getB());
            entries.character(' ');
        }
        // The last line also closes the string and the array, so the operator follows the final
        // entry directly.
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

void PSImageForm::writeHead(const SmartPtr<Core::IO::Stream>& stream, std::string_view key, int width, int height)
{
    PSLine name;
    name.text("/Img_").text(key).text(" <<");
    name.writeLineTo(*stream);
    writeLine(stream, "/FormType 1");
    PSLine box;
    box.text("/BBox [0 0 ").integer(width).character(' ').integer(height).character(']');
    box.writeLineTo(*stream);
}

void PSImageForm::writeColorSpace(const SmartPtr<Core::IO::Stream>& stream, const PSImageSamples& samples)
{
    // An indexed image must branch off here, because writeDeviceColorSpace raises for that kind.
    if (samples.getKind() == ColorSpaceIndexed)
        writeIndexedSpace(stream, samples);
    else
        writeDeviceColorSpace(stream, samples.getKind());
}

void PSImageForm::writeDeviceColorSpace(const SmartPtr<Core::IO::Stream>& stream, int kind)
{
    switch (kind) {
    case ColorSpaceCMYK:
        writeLine(stream, "/DeviceCMYK setcolorspace");
        break;
    case ColorSpaceRGB:
        writeLine(stream, "/DeviceRGB setcolorspace");
        break;
    case ColorSpaceGray:
        writeLine(stream, "/DeviceGray setcolorspace");
        break;
    default:
        Core::raise(Core::UnreacheableCodeException("a one-bit image has no form"), __FILE__, __LINE__);
    }
}

void PSImageForm::writeImageDictionary(const SmartPtr<Core::IO::Stream>& stream, const PSImageSamples& samples)
{
    std::string_view decodeLine;
    switch (samples.getKind()) {
    case ColorSpaceCMYK:
        decodeLine = "/Decode [0 1 0 1 0 1 0 1]";
        break;
    case ColorSpaceRGB:
        decodeLine = "/Decode [0 1 0 1 0 1]";
        break;
    case ColorSpaceGray:
        decodeLine = "/Decode [0 1]";
        break;
    default:
        // An indexed sample is itself the palette index, so the decode range 0 to 255 leaves it
        // unchanged: sample 7 selects entry 7. The 0 to 1 ranges above scale a sample to a colour
        // component instead.
        decodeLine = "/Decode [0 255]";
        break;
    }
    writeImageDictionary(stream, samples.getWidth(), samples.getHeight(), decodeLine);
}

void PSImageForm::writeImageDictionary(const SmartPtr<Core::IO::Stream>& stream, int width, int height,
                                       std::string_view decodeLine)
{
    writeLine(stream, "<<\n/ImageType 1");
    PSLine size;
    size.text("/Width ").integer(width).text("\n/Height ").integer(height).character(' ');
    size.writeLineTo(*stream);
    // The depth is fixed at 8, so one-bit samples cannot go through this dictionary.
    writeLine(stream, "/BitsPerComponent 8");
    writeLine(stream, decodeLine);
    writeLine(stream, "/Interpolate false");
}

void PSImageForm::writeEnd(const SmartPtr<Core::IO::Stream>& stream, int width, int height)
{
    PSLine matrix;
    // The matrix maps the unit square to width by height samples, with the first row at y = 0. The
    // painted size therefore comes from the coordinate system in force when the form runs.
    matrix.text("/ImageMatrix [").integer(width).text(" 0 0 ").integer(height);
    matrix.text(" 0 0]");
    matrix.writeLineTo(*stream);
    PSLine end;
    // This closes three things in order: the image dictionary, a procedure, and the form
    // dictionary opened by writeHead. No function here writes the procedure's opening brace, so
    // the caller has to do so after writeHead and before the colour space.
    end.text(">> image\n} bind\n>>\ndef");
    end.writeLineTo(*stream);
}

void PSImageForm::writeOneBitString(const SmartPtr<Core::IO::Stream>& stream, std::string_view key,
                                    const PSImageSamples& samples)
{
    PSLine name;
    name.text("/Img_").text(key).text("\n<");
    // Written without a line end, so the digits start right after "<".
    name.writeTo(*stream);
    PSHexEncoder encoder(stream);
    encoder.encode(samples.data(), samples.size());
    // The encoder holds its text in its own buffer, so finish must flush it before " def" goes to
    // the stream.
    encoder.finish();
    writeLine(stream, " def");
}

} // namespace Drawing::PS
