/*
 * Makes the names and the PostScript text that tie a font key to a converted font. programName
 * comes first: the definitions write its result straight after a slash, with no escaping of their
 * own. Their text must run after the converted font's resource, and the one-byte CIDFont form also
 * needs oneByteCMap defined by then.
 */
#include "fonts/PSConvertedFont.h"

#include "fonts/PSFontResource.h"
#include "syntax/PSSyntax.h"

#include <algorithm>

namespace Drawing::PS::PSConvertedFont {

namespace {

constexpr int namesPerLine = 8;

// Must equal the /CMapName in oneByteCMap, as composefont finds the CMap by it.
constexpr std::string_view oneByteCMapName = "kvpsOneByte";

} // namespace

// The range starts at CID 1, so code 65 selects CID 66 and no code reaches CID 0.
const std::string_view oneByteCMap =
    "/CIDInit /ProcSet findresource begin\n"
    "10 dict begin\n"
    "begincmap\n"
    "/CMapType 1 def\n"
    "/CMapName /kvpsOneByte def\n"
    "/CIDSystemInfo 3 dict dup begin\n"
    "/Registry (Adobe) def\n"
    "/Ordering (Identity) def\n"
    "/Supplement 0 def\n"
    "end def\n"
    "1 begincodespacerange\n"
    "<00> <ff>\n"
    "endcodespacerange\n"
    "1 begincidrange\n"
    "<00> <ff> 1\n"
    "endcidrange\n"
    "endcmap\n"
    "currentdict CMapName exch /CMap defineresource pop\n"
    "end\n"
    "end";

std::string programName(const Core::String& name, const Core::String& fontKey)
{
    std::u16string joined = name.u16();
    // Spaces go before escaping, so that they vanish instead of being escaped: "Noto Sans" gives
    // "NotoSans".
    std::erase(joined, u' ');
    const std::string escaped = PSSyntax::escapeName(Core::String(std::move(joined))).toUTF8();
    if (escaped.empty())
        return fontKey.toUTF8();
    // "F" and a digit begin the names this document defines itself (font keys, their
    // descendants): a program of such a name (a PDF made from PostScript of ours) would replace
    // one of them.
    if (escaped.size() > 1 && escaped[0] == 'F' && escaped[1] >= '0' && escaped[1] <= '9')
        return "P" + escaped;
    return escaped;
}

bool isPlainName(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return PSSyntax::isNameCharacter(static_cast<unsigned char>(c));
    });
}

std::string oneByteDefinition(std::string_view key, std::string_view name, const std::vector<std::string>& namesByCode)
{
    std::string text = "/";
    text.append(key).append(" /").append(name).append(" 1 1\n");
    for (int code = 0; code < PSFontResource::maxCodes; ++code) {
        text += code == 0 ? "[ " : code % namesPerLine == 0 ? "  " : "";
        const auto at = static_cast<size_t>(code);
        const std::string_view glyphName = at < namesByCode.size() ? std::string_view(namesByCode[at]) : "";
        if (glyphName.empty()) {
            text += "/.notdef";
        } else if (isPlainName(glyphName)) {
            text += '/';
            text += glyphName;
        } else {
            // After a slash, "a b" would end at the space, so it goes out as a string that cvn
            // makes a name.
            PSSyntax::appendString(text, glyphName);
            text += " cvn";
        }
        // The bracket closes only at a line's end, so maxCodes must be a multiple of namesPerLine.
        if (code % namesPerLine == namesPerLine - 1)
            text += code == PSFontResource::maxCodes - 1 ? "]\n" : "\n";
    }
    text += "make8BitFont\n";
    return text;
}

std::string twoByteDefinition(std::string_view key, std::string_view name, bool level2)
{
    std::string text = "/";
    // level2 must match the form the converter wrote: true after convertToType0, false after
    // convertToCIDType0.
    text.append(key).append(" /").append(name).append(level2 ? " 0 make16BitFont\n" : " 0 makeCIDFont\n");
    return text;
}

std::string oneByteCIDFontDefinition(std::string_view key, std::string_view name)
{
    std::string text = "/";
    // composefont itself registers the font under the key; pop drops the font it leaves on the
    // stack.
    text.append(key).append(" /").append(oneByteCMapName).append(" [/").append(name).append("] composefont pop\n");
    return text;
}

} // namespace Drawing::PS::PSConvertedFont
