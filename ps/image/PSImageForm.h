#pragma once

#include "core/SmartPtr.h"
#include "core/Stream.h"
#include "image/PSImageSamples.h"

#include <string_view>

namespace Drawing::PS {

// The pieces of an image resource: the form head, the colour space, the image dictionary around
// its data source, and the sample string of a one-bit image. Every piece is written as lines
// ending in CR LF.
namespace PSImageForm {

// `text` and CR LF in one stream write.
void writeLine(const SmartPtr<Core::IO::Stream>& stream, std::string_view text);
// "/Img_<key> <<", "/FormType 1", "/BBox [0 0 w h]".
void writeHead(const SmartPtr<Core::IO::Stream>& stream, std::string_view key, int width, int height);
// The colour space of the samples' kind: a device space, or for an indexed image the
// palette, written in lines of at most 255 characters.
void writeColorSpace(const SmartPtr<Core::IO::Stream>& stream, const PSImageSamples& samples);
// The device space of kind CMYK, RGB or grey; another kind raises UnreacheableCodeException.
void writeDeviceColorSpace(const SmartPtr<Core::IO::Stream>& stream, int kind);
// The image dictionary from "<<" to "/Interpolate false": its type, size, depth and decode
// array. The caller writes the data source after it.
void writeImageDictionary(const SmartPtr<Core::IO::Stream>& stream, const PSImageSamples& samples);
// The same with the decode array given as its line ("/Decode [...]").
void writeImageDictionary(const SmartPtr<Core::IO::Stream>& stream, int width, int height, std::string_view decodeLine);
// "/ImageMatrix [w 0 0 h 0 0]" and the end of the form.
void writeEnd(const SmartPtr<Core::IO::Stream>& stream, int width, int height);
// A one-bit image is drawn by an inline image call that reads its samples from the name
// Img_<key>: "/Img_<key>\n<" hexadecimal "> def".
void writeOneBitString(const SmartPtr<Core::IO::Stream>& stream, std::string_view key, const PSImageSamples& samples);

} // namespace PSImageForm

} // namespace Drawing::PS
