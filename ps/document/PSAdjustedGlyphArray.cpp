#include "document/PSAdjustedGlyphArray.h"

#include "core/NumberFormat.h"
#include "syntax/PSSyntax.h"

namespace Drawing::PS {

namespace {

// The array's text in lines of at most maxGlyphLineLength characters. Strings, numbers and the
// brackets delimit one another, so no space stands between them; a string that reaches a line's
// end goes on in the next (a hex string skips the line end, a literal one a backslash before it).
class GlyphArrayText {
public:
    explicit GlyphArrayText(bool hex) : hex(hex) { append("["); }

    void openString() { append(hex ? "<" : "("); }
    void closeString() { append(hex ? ">" : ")"); }

    void code(const std::string& body)
    {
        if (lineLength + body.size() <= maxGlyphLineLength) {
            append(body);
            return;
        }
        breakLine(hex ? "\r\n" : "\\\r\n");
        // A line that begins with "%" reads as a comment to a document manager.
        if (!hex && body.front() == '%') {
            std::string escaped;
            PSSyntax::appendOctalEscape(escaped, static_cast<uint8_t>('%'));
            escaped.append(body, 1);
            append(escaped);
            return;
        }
        append(body);
    }

    void move(int64_t thousandths)
    {
        char buffer[Core::NumberFormat::maxChars];
        const std::string_view number(
            buffer, static_cast<size_t>(Core::NumberFormat::fixed3(buffer, static_cast<double>(thousandths) / 1000.0)
                                        - buffer));
        if (lineLength + number.size() > maxGlyphLineLength)
            breakLine("\r\n");
        append(number);
    }

    std::string finish()
    {
        append("]Ta");
        return std::move(text);
    }

private:
    void append(std::string_view piece)
    {
        text += piece;
        lineLength += piece.size();
    }
    void breakLine(std::string_view end)
    {
        text += end;
        lineLength = 0;
    }

    bool hex;
    std::string text;
    size_t lineLength = 0;
};

// The length of the piece's code string and "[dx ...] xshow" array, line ends aside.
size_t displacementFormLength(const GlyphPiece& piece)
{
    size_t length = std::string_view("()[]\r\nxshow").size();
    char buffer[Core::NumberFormat::maxChars];
    for (size_t i = 0; i < piece.origins.size(); ++i) {
        length += piece.codes[i].size();
        const int64_t displacement =
            i + 1 == piece.origins.size() ? 0 : thousandths(piece.origins[i + 1].x) - thousandths(piece.origins[i].x);
        length +=
            static_cast<size_t>(Core::NumberFormat::fixed3(buffer, static_cast<double>(displacement) / 1000.0) - buffer)
            + 1;
    }
    return length;
}

} // namespace

std::optional<std::string> adjustedGlyphArray(const GlyphPiece& piece)
{
    const size_t count = piece.origins.size();
    if (count < 2)
        return std::nullopt;
    const int64_t baseline = thousandths(piece.origins.front().y);
    // Where the interpreter's pen stands: at the written first origin, then moved by the font's
    // advances and the written adjustments.
    double penX = static_cast<double>(thousandths(piece.origins.front().x)) / 1000.0;
    double penY = static_cast<double>(baseline) / 1000.0;
    GlyphArrayText text(piece.hex);
    text.openString();
    text.code(piece.codes.front());
    size_t notFollowing = 0;
    for (size_t i = 1; i < count; ++i) {
        penX += piece.advances[i - 1].x;
        penY += piece.advances[i - 1].y;
        const PointF& origin = piece.origins[i];
        // The moves go along x only: the pen must stay on the baseline.
        if (thousandths(origin.y) != baseline || std::fabs(penY - origin.y) > followTolerance)
            return std::nullopt;
        // Rounding and the font's widths may leave a glyph off the pen that follows the glyph
        // before it; a short move puts it back.
        notFollowing += std::fabs(piece.origins[i - 1].x + piece.advances[i - 1].x - origin.x) > followTolerance;
        if (std::fabs(penX - origin.x) > followTolerance) {
            const int64_t move = std::llround(static_cast<double>(thousandths(origin.x)) - penX * 1000.0);
            penX += static_cast<double>(move) / 1000.0;
            text.closeString();
            text.move(move);
            text.openString();
        }
        text.code(piece.codes[i]);
    }
    text.closeString();
    std::string shown = text.finish();
    if (2 * notFollowing >= count - 1 || shown.size() >= displacementFormLength(piece))
        return std::nullopt;
    return shown;
}

} // namespace Drawing::PS
