#include "fonts/PSType1Header.h"

#include "document/PSCodeLocations.h"
#include "fonts/PSType1Names.h"
#include "syntax/PSSyntax.h"

#include <algorithm>
#include <cctype>

namespace Drawing::PS::PSType1Header {

namespace {

constexpr std::string_view eexecLine = "currentfile eexec";

[[noreturn]] void refuse(const char* why)
{
    CodeLocations::raiseAt(Core::UnreacheableCodeException(Core::String("Type 1 font header: ") + why),
                           CodeLocations::type1ClearText);
}

bool contains(std::string_view line, std::string_view what)
{
    return line.find(what) != std::string_view::npos;
}

using PSType1Names::isDelimiter;
using PSType1Names::isSpace;

std::string_view trimmedStart(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return text.substr(at);
}

bool isNumber(std::string_view token)
{
    return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) { return std::isdigit(c & 0xFF); });
}

// The whitespace-separated tokens of one line, each with where it ends.
class Tokens {
public:
    explicit Tokens(std::string_view line) : line(line) {}

    // The next token, empty at the end of the line; `end()` is then where it ends.
    std::string_view next()
    {
        size_t start = at;
        while (start < line.size() && isSpace(line[start]))
            ++start;
        size_t stop = start;
        while (stop < line.size() && !isSpace(line[stop]))
            ++stop;
        at = stop;
        return line.substr(start, stop - start);
    }
    size_t end() const noexcept { return at; }
    void rewind(size_t to) noexcept { at = to; }
    std::string_view rest() const noexcept { return line.substr(at); }

private:
    std::string_view line;
    size_t at = 0;
};

// A line that closes a dictionary: "end" and, after it, "def" ("end readonly def").
bool closesDictionary(std::string_view line)
{
    Tokens tokens(line);
    bool ended = false;
    for (std::string_view token = tokens.next(); !token.empty(); token = tokens.next()) {
        if (token == "end")
            ended = true;
        else if (ended && token == "def")
            return true;
    }
    return false;
}

// Whether `word` stands in `code` as a token of its own, not inside a longer one (a glyph named
// "bracurrentdict"). A name literal starts its own token whatever comes before its '/'.
bool hasToken(std::string_view code, std::string_view word)
{
    for (size_t at = code.find(word); at != std::string_view::npos; at = code.find(word, at + 1)) {
        const size_t after = at + word.size();
        const bool startsToken = at == 0 || word.front() == '/' || isSpace(code[at - 1]) || isDelimiter(code[at - 1]);
        if (startsToken && (after == code.size() || isSpace(code[after]) || isDelimiter(code[after])))
            return true;
    }
    return false;
}

// Lines that hold more than an encoding: they end it and are never dropped with it. A comment
// holds nothing, whatever it names.
bool holdsMoreThanAnEncoding(std::string_view line)
{
    const std::string_view code = line.substr(0, line.find('%'));
    return hasToken(code, "currentdict") || hasToken(code, "eexec") || hasToken(code, "/FontName");
}

// Reads an old encoding's text, token by token, across lines: "StandardEncoding def", or
// "256 array", "0 1 255 {1 index exch /.notdef put} for", "dup <code> /<name> put" entries and
// the closing "readonly def" in any spread over lines; a line that starts as an entry is the
// encoding's whole, and a comment among them goes with it.
class EncodingReader {
public:
    // Consumes the encoding's part of the line; returns where it ends in the line.
    size_t read(std::string_view line)
    {
        Tokens tokens(line);
        // A damaged entry ("dup 189 /x xput") is still the encoding's: left behind, it would
        // run after the new encoding's def, on an empty stack.
        const bool entryLine = Tokens(line).next() == "dup";
        for (size_t before = 0; !closed; before = tokens.end()) {
            const std::string_view token = tokens.next();
            if (token.starts_with('%'))
                return line.size();
            if (token.empty() || !take(token, tokens)) {
                if (!token.empty() && entryLine)
                    return line.size();
                tokens.rewind(before);
                stopped = !token.empty();
                break;
            }
        }
        return tokens.end();
    }
    // Either the closing "def" was read or text that is not part of an encoding was met.
    bool done() const noexcept { return closed || stopped; }

private:
    bool take(std::string_view token, Tokens& tokens)
    {
        const bool atStart = first;
        first = false;
        if (token == "def") {
            closed = true;
            return true;
        }
        if (token == "readonly" || token == "noaccess" || token == "array")
            return true;
        if (token == "dup") {
            const std::string_view code = tokens.next();
            const std::string_view name = tokens.next();
            return isNumber(code) && name.starts_with('/') && tokens.next() == "put";
        }
        if (token == "0") {
            // "0 1 255 {...} for": the loop that fills the array with .notdef.
            if (tokens.next() != "1" || tokens.next() != "255")
                return false;
            const std::string_view rest = tokens.rest();
            const size_t close = rest.find('}');
            const size_t loop = close == std::string_view::npos ? close : rest.find("for", close);
            if (loop == std::string_view::npos)
                return false;
            tokens.rewind(tokens.end() + loop + 3);
            return true;
        }
        // "256 array" (its word may stand on the next line), a damaged value ("/Encoding 7 def",
        // replaced as a whole), or the name of a predefined encoding in the first place only.
        // Another number belongs to what follows the encoding: the "10" of "10 dict begin" left
        // it, and the dictionary with it.
        if (isNumber(token)) {
            const size_t afterNumber = tokens.end();
            const std::string_view following = tokens.next();
            // What closes the encoding, or a comment, is read by the caller.
            const bool leftToCaller = following == "def" || following.starts_with('%');
            if (leftToCaller)
                tokens.rewind(afterNumber);
            return leftToCaller || following.empty() || following == "array";
        }
        return atStart && !token.starts_with('/');
    }

    bool first = true;
    bool closed = false;
    bool stopped = false;
};

class HeaderRewriter {
public:
    HeaderRewriter(std::string_view key, const std::vector<std::string>& glyphNames) : key(key), glyphNames(glyphNames)
    {}

    std::string run(const std::vector<std::string_view>& lines)
    {
        out = "%%BeginFont:";
        out += key;
        out += '\n';
        for (size_t i = 0; i < lines.size(); ++i) {
            if (handle(lines, i, lines[i]))
                return std::move(out);
        }
        refuse(named ? "no eexec line ends the header" : "the header has no FontName line");
    }

private:
    // Writes what becomes of `line`, which is lines[i] or the part of it after an old encoding;
    // moves i past the lines that it takes with it. Returns true at the end of the header.
    bool handle(const std::vector<std::string_view>& lines, size_t& i, std::string_view line)
    {
        if (!named && line.starts_with('%'))
            return false;
        if (!named && contains(line, "/FontInfo")) {
            i = copyFontInfo(lines, i, line);
            return false;
        }
        if (contains(line, "/FontName")) {
            out += "/FontName /";
            out += key;
            out += " def\n";
            named = true;
            return false;
        }
        if (contains(line, "/Encoding")) {
            const std::string_view rest = replaceEncoding(lines, i, line);
            return !rest.empty() && handle(lines, i, rest);
        }
        if (contains(line, eexecLine)) {
            if (!named)
                refuse("the eexec line comes before the font's name");
            if (!encodingWritten)
                writeEncoding();
            appendFontLine(out, line.substr(0, line.find(eexecLine) + eexecLine.size()));
            return true;
        }
        if (!encodingWritten && contains(line, "currentdict end"))
            writeEncoding();
        copy(line);
        return false;
    }

    void copy(std::string_view line) { appendFontLine(out, line); }

    // Copies the FontInfo dictionary, which starts with `line` (on lines[first]), up to its own
    // end; returns the index of its last line. A line that names the font or starts the
    // encrypted part is left to the caller.
    size_t copyFontInfo(const std::vector<std::string_view>& lines, size_t first, std::string_view line)
    {
        copy(line);
        if (closesDictionary(line))
            return first;
        size_t i = first + 1;
        for (; i < lines.size(); ++i) {
            if (contains(lines[i], "/FontName") || contains(lines[i], eexecLine))
                return i - 1;
            copy(lines[i]);
            if (closesDictionary(lines[i]))
                return i;
        }
        return i - 1;
    }

    // Writes the new encoding in place of the old one, which starts in `line` (on lines[i]),
    // and moves i to the old encoding's last line. Returns the text after the old encoding on
    // that line, to be handled as a line of its own.
    std::string_view replaceEncoding(const std::vector<std::string_view>& lines, size_t& i, std::string_view line)
    {
        const size_t start = line.find("/Encoding");
        if (!trimmedStart(line.substr(0, start)).empty())
            copy(line.substr(0, start));
        writeEncoding();
        EncodingReader reader;
        std::string_view rest = line.substr(start + std::string_view("/Encoding").size());
        rest = rest.substr(reader.read(rest));
        while (!reader.done() && trimmedStart(rest).empty() && i + 1 < lines.size()
               && !holdsMoreThanAnEncoding(lines[i + 1])) {
            rest = lines[++i];
            rest = rest.substr(reader.read(rest));
        }
        return trimmedStart(rest);
    }

    void writeEncoding()
    {
        out += "/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n";
        for (size_t code = 0; code < glyphNames.size(); ++code) {
            out += "dup ";
            out += std::to_string(code);
            out += ' ';
            PSSyntax::appendNameLiteral(out, glyphNames[code]);
            out += " put \n";
        }
        out += "readonly def\n";
        encodingWritten = true;
    }

    std::string_view key;
    const std::vector<std::string>& glyphNames;
    std::string out;
    bool named = false;
    bool encodingWritten = false;
};

} // namespace

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> found;
    size_t start = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' && text[at] != '\n')
            continue;
        found.push_back(text.substr(start, at - start));
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    if (found.empty())
        refuse("a text segment has no line end");
    if (start < text.size())
        found.push_back(text.substr(start));
    return found;
}

void appendFontLine(std::string& out, std::string_view line)
{
    if (line.starts_with("%%") || line.starts_with("%!"))
        out += ' ';
    out += line;
    out += '\n';
}

std::string rewrite(std::string_view header, std::string_view key, const std::vector<std::string>& glyphNames)
{
    return HeaderRewriter(key, glyphNames).run(lines(header));
}

} // namespace Drawing::PS::PSType1Header
