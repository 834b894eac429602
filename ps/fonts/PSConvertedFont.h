#pragma once

#include "core/String.h"

#include <string>
#include <string_view>
#include <vector>

// The definition of a font key over a font program that a converter wrote.
namespace Drawing::PS::PSConvertedFont {

// The name a converter defines its font under, made from outside text: without spaces (a
// CFF's own name keeps its spelling otherwise) and escaped as a PostScript name; the font key
// when nothing is left, so that the converter never gets an empty name; "P" before a name that
// begins like the names the document defines itself ("F" and a digit).
std::string programName(const Core::String& name, const Core::String& fontKey);

// "/key /name 1 1", the Encoding of codes 0 to 255 in 32 lines of 8 names ("[ " before the
// first line, two spaces before the others, "]" after the last), then "make8BitFont", each
// line ended by LF. namesByCode[c] is the glyph name of code c: missing or empty entries give
// .notdef, a name that is no plain PostScript name is written as "(name) cvn".
// % key name sx sy [names] make8BitFont -> -   (key: the named font scaled, with that Encoding)
std::string oneByteDefinition(std::string_view key, std::string_view name, const std::vector<std::string>& namesByCode);

// "/key /name 0 make16BitFont" LF over a Type 0 font (level 2) or "/key /name 0 makeCIDFont" LF
// over a CIDFont (level 3), both with WMode 0.
// % key name wmode make16BitFont -> -   % key name wmode makeCIDFont -> -
std::string twoByteDefinition(std::string_view key, std::string_view name, bool level2);

// The CMap of one-byte codes, code c to CID c + 1, defined as a CMap resource (level 3).
extern const std::string_view oneByteCMap;

// "/key /name" over the CIDFont `name` of one-byte codes, composed with oneByteCMap, and LF.
// % key cmap [name] composefont pop -> -
std::string oneByteCIDFontDefinition(std::string_view key, std::string_view name);

// True for a name that can be written as "/name": not empty, regular characters only.
bool isPlainName(std::string_view name);

} // namespace Drawing::PS::PSConvertedFont
