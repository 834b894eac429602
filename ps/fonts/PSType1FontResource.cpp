#include "fonts/PSType1FontResource.h"

#include "fonts/PSType1Header.h"
#include "syntax/PSSyntax.h"

namespace Drawing::PS {

namespace {

// The trailer of a file that came without one: 512 zeros and "cleartomark", which takes the
// mark that the encrypted part leaves.
constexpr std::string_view standardTrailer =
    "0000000000000000000000000000000000000000000000000000000000000000\n"
    "0000000000000000000000000000000000000000000000000000000000000000\n"
    "0000000000000000000000000000000000000000000000000000000000000000\n"
    "0000000000000000000000000000000000000000000000000000000000000000\n"
    "0000000000000000000000000000000000000000000000000000000000000000\n"
    "0000000000000000000000000000000000000000000000000000000000000000\n"
    "0000000000000000000000000000000000000000000000000000000000000000\n"
    "0000000000000000000000000000000000000000000000000000000000000000\n"
    "cleartomark\n";

// The text is handed to the stream in pieces of about this size.
constexpr size_t chunkBytes = 64 * 1024;
// Bytes of the encrypted part per piece: whole lines of 32 bytes.
constexpr size_t binaryChunk = chunkBytes / 2 / 32 * 32;

class ChunkedText {
public:
    explicit ChunkedText(SmartPtr<Core::IO::Stream> stream) : stream(std::move(stream)) { text.reserve(chunkBytes); }

    std::string& buffer() noexcept { return text; }
    void flushIfFull()
    {
        if (text.size() >= chunkBytes)
            flush();
    }
    void flush()
    {
        stream->writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        text.clear();
    }

private:
    SmartPtr<Core::IO::Stream> stream;
    std::string text;
};

} // namespace

PSType1FontResource::PSType1FontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program,
                                         Core::String familyName, bool kerning)
    : PSFontResource(std::move(font), std::move(program), std::move(familyName), kerning),
      file(getFontProgram()->getFontData())
{
    // The header is rewritten once here so that a header that cannot be is refused now.
    PSType1Header::rewrite(file.header(), getFontKey().toUTF8(), {});
    for (const std::string_view trailer : file.trailer())
        PSType1Header::lines(trailer);
}

std::vector<std::string> PSType1FontResource::encodingNames() const
{
    const Fonts::FontProgram& program = *getFontProgram();
    std::vector<std::string> names;
    names.reserve(getGlyphsByCode().size());
    for (const int glyph : getGlyphsByCode()) {
        // An unused code (see givePrintableCodesFirst) shows nothing.
        std::string name = glyph == Fonts::NoGlyph ? std::string() : program.getGlyphName(glyph);
        names.push_back(name.empty() ? std::string(".notdef") : std::move(name));
    }
    return names;
}

void PSType1FontResource::writeResource(SmartPtr<Core::IO::Stream> stream)
{
    ChunkedText out(std::move(stream));
    std::string& text = out.buffer();
    text += PSType1Header::rewrite(file.header(), getFontKey().toUTF8(), encodingNames());
    for (const std::string_view segment : file.binary()) {
        for (size_t at = 0; at < segment.size(); at += binaryChunk) {
            PSSyntax::appendHexLines(text, segment.substr(at, binaryChunk));
            out.flushIfFull();
        }
        // A part that fills its last line is followed by an empty one.
        if (segment.size() % 32 == 0)
            text += '\n';
    }
    bool clearsToMark = false;
    for (const std::string_view trailer : file.trailer()) {
        for (const std::string_view line : PSType1Header::lines(trailer))
            PSType1Header::appendFontLine(text, line);
        clearsToMark = clearsToMark || trailer.find("cleartomark") != std::string_view::npos;
    }
    if (!clearsToMark)
        text += standardTrailer;
    text += "%%EndFont\n";
    out.flush();
}

} // namespace Drawing::PS
