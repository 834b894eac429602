#include "fonts/PSType1FontResource.h"

#include "fonts/PSType1Header.h"
#include "fonts/PSType1Names.h"
#include "syntax/PSSyntax.h"

#include <algorithm>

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

// Zeros, white space and comments: text that, run, pushes zeros and nothing else. A comment
// ends at a line end or a form feed, as the interpreter ends it.
bool isPadding(std::string_view text)
{
    constexpr std::string_view zerosAndSpace("0 \t\0", 4);
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find_first_of("\r\n\f", at), text.size());
        const std::string_view line = text.substr(at, end - at);
        if (line.substr(0, line.find('%')).find_first_not_of(zerosAndSpace) != std::string_view::npos)
            return false;
        at = end + 1;
    }
    return true;
}

void appendLines(std::string& text, std::string_view lines)
{
    for (const std::string_view line : PSType1Header::lines(lines))
        PSType1Header::appendFontLine(text, line);
}

// The file's own trailer while what comes before its "cleartomark" is the padding of zeros it
// should be; else the standard one, then what followed the file's "cleartomark". Once the
// encrypted part has closed its file the trailer runs as plain text: damaged padding would be
// undefined names there and end the job.
void appendTrailer(std::string& text, const std::vector<std::string_view>& trailers)
{
    std::string whole;
    for (const std::string_view trailer : trailers)
        whole += trailer;
    const size_t mark = whole.find("cleartomark");
    if (isPadding(std::string_view(whole).substr(0, mark))) {
        for (const std::string_view trailer : trailers)
            appendLines(text, trailer);
        if (mark == std::string::npos)
            text += standardTrailer;
        return;
    }
    text += standardTrailer;
    if (mark == std::string::npos)
        return;
    const std::string after = whole.substr(mark + std::string_view("cleartomark").size());
    if (!isPadding(after))
        appendLines(text, after.find_first_of("\r\n") == std::string::npos ? after + '\n' : after);
}

} // namespace

PSType1FontResource::PSType1FontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program,
                                         Core::String familyName, bool kerning)
    : PSFontResource(std::move(font), std::move(program), std::move(familyName), kerning),
      file(getFontProgram()->getFontData())
{
    // The header is rewritten once here so that a header that cannot be, or whose text cannot
    // run, is refused now.
    PSType1Names::requireRunnable(PSType1Header::rewrite(file.header(), getFontKey().toUTF8(), {}));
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
    appendTrailer(text, file.trailer());
    text += "%%EndFont\n";
    out.flush();
}

} // namespace Drawing::PS
