/*
 * Cuts PostScript text into pieces small enough for one procedure each. A single scanner,
 * scanTopLevel(), finds where elements begin; countElements() and pieceStarts() differ only in
 * what they do with each offset. write() counts first and scans again for the cuts only when the
 * body does not fit.
 */
#include "document/PSProcedureBody.h"

#include <cstdint>
#include <string_view>

namespace Drawing::PS {

namespace {

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos;
}

bool endsToken(char c)
{
    return isWhiteSpace(c) || isDelimiter(c);
}

// From the "(" at `at`: past the closing parenthesis; nested pairs and backslash escapes belong
// to the string.
size_t skipString(std::string_view text, size_t at)
{
    int nesting = 0;
    for (size_t i = at; i < text.size(); ++i) {
        switch (text[i]) {
        // Skips the escaped character, so an escaped parenthesis does not change the nesting.
        case '\\':
            ++i;
            break;
        case '(':
            ++nesting;
            break;
        case ')':
            if (--nesting == 0)
                return i + 1;
            break;
        default:
            break;
        }
    }
    // A string that is never closed takes up the rest of the text.
    return text.size();
}

size_t skipPast(std::string_view text, size_t from, std::string_view end)
{
    const size_t found = text.find(end, from);
    return found == std::string_view::npos ? text.size() : found + end.size();
}

// Calls `element(offset)` where each top-level element of `text` begins.
template <class Element>
void scanTopLevel(std::string_view text, const Element& element)
{
    // Open braces at the current offset. Elements are reported only at depth 0, so "{ 1 2 } 3"
    // gives two: the procedure and the 3.
    size_t depth = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isWhiteSpace(c)) {
            ++i;
            continue;
        }
        // Braces and parentheses inside a comment must not be counted, so it is skipped up to its
        // line end.
        if (c == '%') {
            while (i < text.size() && text[i] != '\r' && text[i] != '\n')
                ++i;
            continue;
        }
        // Handled before the report below because a closing brace ends an element and is none
        // itself. A stray one leaves depth at 0 instead of wrapping the unsigned value.
        if (c == '}') {
            if (depth > 0)
                --depth;
            ++i;
            continue;
        }
        if (depth == 0)
            element(i);
        // Recognises "<<", ">>" and "//", which PostScript reads as one token or prefix. "<< /A 1
        // >>" therefore counts as four elements.
        const bool twoCharacters = i + 1 < text.size() && text[i + 1] == c;
        switch (c) {
        case '{':
            ++depth;
            ++i;
            break;
        case '(':
            i = skipString(text, i);
            break;
        case '<':
            if (twoCharacters)
                i += 2;
            else if (i + 1 < text.size() && text[i + 1] == '~')
                i = skipPast(text, i + 2, "~>");
            else
                i = skipPast(text, i + 1, ">");
            break;
        case '>':
            i += twoCharacters ? 2 : 1;
            break;
        case '/':
            i += twoCharacters ? 2 : 1;
            while (i < text.size() && !endsToken(text[i]))
                ++i;
            break;
        default:
            // A name or number; a stray delimiter is an element of one character.
            do
                ++i;
            while (i < text.size() && !endsToken(text[i]) && !isDelimiter(c));
            break;
        }
    }
}

void writeText(Core::IO::Stream& stream, std::string_view text)
{
    if (!text.empty())
        stream.writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace

size_t PSProcedureBody::countElements(std::string_view body)
{
    size_t count = 0;
    scanTopLevel(body, [&count](size_t) { ++count; });
    return count;
}

std::vector<size_t> PSProcedureBody::pieceStarts(std::string_view body, size_t limit)
{
    std::vector<size_t> starts{0};
    size_t count = 0;
    scanTopLevel(body, [&](size_t at) {
        // The cut waits for the element that no longer fits, so no empty piece is left at the end.
        // With a limit of 2, "a b c d e" gives the offsets 0, 4 and 8.
        if (count == limit) {
            starts.push_back(at);
            count = 0;
        }
        ++count;
    });
    return starts;
}

void PSProcedureBody::write(Core::IO::Stream& stream, std::string_view body, size_t ownElements, size_t pieceElements)
{
    // The procedure's own elements count towards the limit only here. Once cut, each piece costs
    // the outer procedure two elements, its braces' array and exec: 100,000 elements become pieces
    // of 65,527 and 34,473 by default and leave four.
    if (countElements(body) + ownElements <= maxElements) {
        writeText(stream, body);
        return;
    }
    const std::vector<size_t> starts = pieceStarts(body, pieceElements);
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : body.size();
        // Pieces adjoin exactly, so white space and comments between elements stay with the piece
        // before the cut.
        const std::string_view piece = body.substr(starts[k], end - starts[k]);
        writeText(stream, "{\r\n");
        writeText(stream, piece);
        // A comment at the very end of a piece must not swallow the closing brace.
        if (piece.empty() || piece.back() != '\n')
            writeText(stream, "\r\n");
        writeText(stream, "} exec\r\n");
    }
}

} // namespace Drawing::PS
