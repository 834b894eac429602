/*
 * Checks how PostScript tokens are written: hexadecimal and octal digits, names, strings,
 * matrices, comment text and the string blocks of font data. Most groups work in two ways: a table
 * fixes the exact text for chosen inputs, and a sweep writes many values and reads them back. The
 * readers are small scanners written here apart from the writers under test, so a mistake in a
 * writer is not mirrored in its check. Writers append to a PSLine or a std::string, and the tests
 * share no state.
 */
#include "syntax/PSSyntax.h"
#include "core/Exception.h"
#include "syntax/PSLine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

// What an interpreter's scanner makes of a string literal: escapes of one to three octal
// digits, "\(", "\)" and "\\". Returns false for text that is not one whole literal.
bool readStringLiteral(const std::string& literal, std::string& bytes)
{
    // The length is tested first because front() and back() need at least one character; the loop
    // below then sees what stands between the two parentheses.
    if (literal.size() < 2 || literal.front() != '(' || literal.back() != ')')
        return false;
    bytes.clear();
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        const char c = literal[i];
        // A bare parenthesis is refused even when it is balanced, which PostScript itself would
        // accept. The tests thereby demand that the writers escape both kinds.
        if (c == '(' || c == ')')
            return false;
        if (c != '\\') {
            bytes += c;
            continue;
        }
        // Moves from the backslash to the character it escapes. If that is the closing
        // parenthesis, the literal has no end: in "(\)" the index becomes 2, the last place, and
        // the text is refused.
        ++i;
        if (i + 1 >= literal.size())
            return false;
        // A backslash before a line feed continues the literal on the next line.
        if (literal[i] == '\n')
            continue;
        if (literal[i] == '(' || literal[i] == ')' || literal[i] == '\\') {
            bytes += literal[i];
            continue;
        }
        int value = 0;
        int digits = 0;
        // Takes at most three digits, so a digit after a full escape stays a character of its own:
        // in "(\0001)" the escape gives byte 0 and then "1" is read plainly. With fewer digits, a
        // following octal digit would be drawn into the escape.
        while (digits < 3 && i + 1 < literal.size() && literal[i] >= '0' && literal[i] <= '7') {
            value = value * 8 + (literal[i] - '0');
            ++i;
            ++digits;
        }
        // Letter escapes such as "\n" end here as failures, although PostScript knows them. A
        // writer has to use octal for control characters to pass.
        if (digits == 0)
            return false;
        // The digit loop stops one place after the last digit, and the outer loop steps forward
        // again. Without this step back the character after the escape would be skipped.
        --i;
        bytes += static_cast<char>(value);
    }
    return true;
}

// Accepts 0x20 to 0x7E, so a line feed counts as unprintable. A literal continued over several
// lines therefore has to be checked line by line, as the test of long literals does.
bool isPrintableAscii(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return false;
    return true;
}

std::string matrixText(const Matrix& m)
{
    PSLine line;
    PSSyntax::appendMatrix(line, m);
    return std::string(line.view());
}

} // namespace

TEST(PSSyntaxHex, DigitsOfEveryNibbleInBothCases)
{
    for (unsigned nibble = 0; nibble < 16; ++nibble) {
        const char upper = PSSyntax::hexDigit(nibble);
        const char lower = PSSyntax::hexDigit(nibble, PSSyntax::HexCase::lower);
        EXPECT_EQ(std::stoi(std::string(1, upper), nullptr, 16), static_cast<int>(nibble));
        EXPECT_EQ(std::stoi(std::string(1, lower), nullptr, 16), static_cast<int>(nibble));
        EXPECT_EQ(lower, std::tolower(static_cast<unsigned char>(upper))) << nibble;
        EXPECT_FALSE(std::islower(static_cast<unsigned char>(upper))) << nibble;
    }
    EXPECT_EQ(PSSyntax::hexDigit(0x1A), 'A') << "only the low nibble counts";
}

TEST(PSSyntaxHex, EveryByteIsTwoDigitsThatReadBackAsIt)
{
    for (int byte = 0; byte < 256; ++byte) {
        for (const PSSyntax::HexCase letters : {PSSyntax::HexCase::upper, PSSyntax::HexCase::lower}) {
            std::string text;
            PSSyntax::appendHexByte(text, static_cast<uint8_t>(byte), letters);
            // The length is checked before reading back because std::stoi would also take a single
            // digit: byte 5 written as "5" instead of "05" would still give 5, but would shift all
            // later digits in a hexadecimal string.
            ASSERT_EQ(text.size(), 2u);
            EXPECT_EQ(std::stoi(text, nullptr, 16), byte) << text;
        }
    }
    // The size is given beside the pointer because a string view made from the pointer alone would
    // end at the first zero byte, and the "\x00" row would become an empty string.
    const struct {
        const char* bytes;
        size_t size;
        const char* text;
    } cases[] = {
        {"", 0, "<>"},
        {"\x00", 1, "<00>"},
        {"\x0f\xf0\xff", 3, "<0FF0FF>"},
        {"PS", 2, "<5053>"},
    };
    for (const auto& c : cases) {
        PSLine line;
        PSSyntax::appendHexString(line, std::string_view(c.bytes, c.size));
        EXPECT_EQ(line.view(), c.text);
    }
}

TEST(PSSyntaxName, RegularCharactersArePrintableAsciiWithoutDelimiters)
{
    const std::string delimiters = "()<>[]{}/%";
    for (char32_t c = 0; c < 0x200; ++c) {
        // The range tests must come before the search. The cast keeps just the low byte, so 0x128
        // would otherwise be looked up as 0x28, "(", and not as a character beyond ASCII.
        const bool expected = c > 0x20 && c < 0x7F && delimiters.find(static_cast<char>(c)) == std::string::npos;
        EXPECT_EQ(PSSyntax::isNameCharacter(c), expected) << static_cast<unsigned>(c);
    }
}

TEST(PSSyntaxName, EscapesResourceNames)
{
    // A digit gets the prefix "f" at the start of a name only: "0 0" becomes "f0#200", which is
    // "f0", the escaped space "#20" and a plain "0". The mapping can't be reversed, since "#"
    // stays as it is and high bytes are dropped: U+0141 gives "#41", and so would the text "#41".
    const struct {
        const char16_t* text;
        const char* name;
    } cases[] = {
        {u"3D Text", "f3D#20Text"},
        {u"a/b(c)d%e", "a#2fb#28c#29d#25e"},
        {u"#1", "#1"},
        {u"\u0141", "#41"},
        {u"", ""},
        {u"<>[]{}", "#3c#3e#5b#5d#7b#7d"},
        {u"tab\there", "tab#09here"},
        {u"plain~name!", "plain~name!"},
        {u"9", "f9"},
        {u"0 0", "f0#200"},
        {u"\u00ff\u007f", "#ff#7f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PSSyntax::escapeName(Core::String(c.text)).toUTF8(), c.name) << Core::String(c.text).toUTF8();
}

TEST(PSSyntaxName, EveryUnitBecomesItselfOrItsLowByteInHex)
{
    for (int unit = 0; unit < 256; ++unit) {
        const std::string name =
            PSSyntax::escapeName(Core::String(std::u16string(1, static_cast<char16_t>(unit)))).toUTF8();
        const bool digit = unit >= '0' && unit <= '9';
        if (PSSyntax::isNameCharacter(static_cast<char32_t>(unit))) {
            EXPECT_EQ(name,
                      digit ? std::string("f") + static_cast<char>(unit) : std::string(1, static_cast<char>(unit)));
            continue;
        }
        // The length must hold before the first character is taken and the other two are read as a
        // hexadecimal number. Adding 0x100 afterwards leaves the low byte alone, so U+0120 has to
        // give the same "#20" as a space.
        ASSERT_EQ(name.size(), 3u) << unit;
        EXPECT_EQ(name[0], '#');
        EXPECT_EQ(std::stoi(name.substr(1), nullptr, 16), unit) << name;
        EXPECT_EQ(name,
                  PSSyntax::escapeName(Core::String(std::u16string(1, static_cast<char16_t>(unit + 0x100)))).toUTF8())
            << "only the low byte of a unit counts";
    }
}

TEST(PSSyntaxOctal, EveryByteReadsBackInBothForms)
{
    for (int byte = 0; byte < 256; ++byte) {
        std::string three;
        PSSyntax::appendOctalEscape(three, static_cast<uint8_t>(byte));
        std::string shorter;
        PSSyntax::appendOctalEscape(shorter, static_cast<uint8_t>(byte), PSSyntax::OctalDigits::dropLeadingZero);
        EXPECT_EQ(three.size(), 4u);
        // Below 64 the first of three octal digits is 0 and can be dropped; 64 is "100" in octal
        // and needs all three.
        EXPECT_EQ(shorter.size(), byte < 64 ? 3u : 4u) << byte;
        std::string bytes;
        ASSERT_TRUE(readStringLiteral("(" + three + ")", bytes)) << three;
        EXPECT_EQ(bytes, std::string(1, static_cast<char>(byte)));
        // A shortened escape is unambiguous only if no octal digit follows: "\07" before "1" would
        // be read as "\071". Here the next character is a backslash, and in the fewest-digits
        // check below it is "8", which is not octal; both end the escape.
        ASSERT_TRUE(readStringLiteral("(" + shorter + shorter + ")", bytes)) << shorter;
        EXPECT_EQ(bytes, std::string(2, static_cast<char>(byte))) << "an escape followed by another";
        std::string fewest;
        PSSyntax::appendOctalEscape(fewest, static_cast<uint8_t>(byte), PSSyntax::OctalDigits::fewest);
        EXPECT_EQ(fewest.size(), byte < 8 ? 2u : byte < 64 ? 3u : 4u) << byte;
        ASSERT_TRUE(readStringLiteral("(" + fewest + "8" + fewest + ")", bytes)) << fewest;
        EXPECT_EQ(bytes, std::string(1, static_cast<char>(byte)) + "8" + std::string(1, static_cast<char>(byte)))
            << "an escape followed by a character that is no octal digit";
    }
    // The rows stand on both sides of the places where the number of digits changes, 7 to 8 and 63
    // to 64, and at the two ends of the byte range.
    const struct {
        uint8_t byte;
        const char* three;
        const char* shorter;
        const char* fewest;
    } cases[] = {
        {0, "\\000", "\\00", "\\0"},   {7, "\\007", "\\07", "\\7"},     {8, "\\010", "\\10", "\\10"},
        {63, "\\077", "\\77", "\\77"}, {64, "\\100", "\\100", "\\100"}, {255, "\\377", "\\377", "\\377"},
    };
    for (const auto& c : cases) {
        std::string three;
        std::string shorter;
        std::string fewest;
        PSSyntax::appendOctalEscape(three, c.byte);
        PSSyntax::appendOctalEscape(shorter, c.byte, PSSyntax::OctalDigits::dropLeadingZero);
        PSSyntax::appendOctalEscape(fewest, c.byte, PSSyntax::OctalDigits::fewest);
        EXPECT_EQ(three, c.three);
        EXPECT_EQ(shorter, c.shorter);
        EXPECT_EQ(fewest, c.fewest);
    }
}

TEST(PSSyntaxString, LiteralsKeepEveryByteAndStayPrintable)
{
    // Strings use the full three-digit escape, which the row with a zero byte and "1" shows:
    // "\0001" reads as two bytes, while "\01" would be the single byte 1. The byte string in that
    // row is split in two for the same reason, as C++ would also join the digit to its escape.
    const struct {
        const char* name;
        std::string bytes;
        const char* literal;
    } cases[] = {
        {"empty", "", "()"},
        {"plain", "white", "(white)"},
        {"parentheses cannot end it", "white) /NumCopies 99 (", "(white\\) /NumCopies 99 \\()"},
        {"backslash", "a\\", "(a\\\\)"},
        {"tab and line feed", "Tab\there\n", "(Tab\\011here\\012)"},
        {"carriage return", "a\rb", "(a\\015b)"},
        {"UTF-8", "Gr\xc3\xbcn", "(Gr\\303\\274n)"},
        {"zero byte then a digit",
         std::string("\0"
                     "1",
                     2),
         "(\\0001)"},
        {"delimiters of other tokens", "[x]{y}<z>/%", "([x]{y}<z>/%)"},
    };
    for (const auto& c : cases) {
        PSLine line;
        PSSyntax::appendString(line, c.bytes);
        EXPECT_EQ(line.view(), c.literal) << c.name;
    }
    for (int byte = 0; byte < 256; ++byte) {
        // The "7" after the tested byte is an octal digit, so it exposes an escape that is too
        // short: byte 1 written as "\1" would be read together with it as "\17", byte 15.
        const std::string bytes = {'x', static_cast<char>(byte), '7'};
        std::string literal;
        PSSyntax::appendString(literal, bytes);
        EXPECT_TRUE(isPrintableAscii(literal)) << byte;
        std::string read;
        ASSERT_TRUE(readStringLiteral(literal, read)) << literal;
        EXPECT_EQ(read, bytes) << literal;
    }
}

// Regression (page extraction): caller text in a literal is kept on lines of at most 200
// characters, continued after "\" and a line feed, and no continuation line starts with "%",
// which a print tool would read as a structure comment ("%%Page:").
TEST(PSSyntaxString, LongLiteralsContinueOnLinesThatNoReaderTakesForComments)
{
    // The inputs aim at the line break. The opening parenthesis and 199 letters fill 200
    // characters, so the first two-character escape falls right on the limit. In the long run of
    // percent signs each possible break has "%" after it, so the sign that begins a continuation
    // line has to be written as an octal escape.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"plain", std::string(450, 'a')},
        {"page comment at every line start",
         [] {
             std::string text;
             while (text.size() < 2000)
                 text += "\n%%Page: 2 2\n%%Trailer\n";
             return text;
         }()},
        {"escapes across the break", std::string(199, 'b') + std::string(300, ')')},
        {"percent signs", std::string(1000, '%')},
        {"every byte",
         [] {
             std::string text;
             for (int byte = 0; byte < 256; ++byte)
                 text.push_back(static_cast<char>(byte));
             return text;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string literal;
        PSSyntax::appendString(literal, c.bytes);
        std::string read;
        ASSERT_TRUE(readStringLiteral(literal, read));
        EXPECT_EQ(read, c.bytes);
        size_t lines = 0;
        // The last line has no line feed, so its end is the literal's size; the start then becomes
        // size + 1 and the loop stops. Lines before it must end with the backslash that makes the
        // interpreter drop the line feed.
        for (size_t start = 0; start <= literal.size(); ++lines) {
            const size_t end = std::min(literal.find('\n', start), literal.size());
            const std::string line = literal.substr(start, end - start);
            EXPECT_LE(line.size(), 205u) << line;
            EXPECT_TRUE(isPrintableAscii(line)) << line;
            EXPECT_NE(line.front(), '%') << line;
            EXPECT_TRUE(line.size() < 2 || line.back() == '\\' || end == literal.size()) << line;
            start = end + 1;
        }
        EXPECT_GT(lines, 1u) << "a long literal is broken";
    }
    std::string shortLiteral;
    PSSyntax::appendString(shortLiteral, std::string(150, '%'));
    EXPECT_EQ(shortLiteral, "(" + std::string(150, '%') + ")") << "a literal within one line is kept as it is";
}

TEST(PSSyntaxMatrix, ElementsInOrderInTheShortestForm)
{
    // Shortest means the fewest digits that name the value, not its full decimal expansion: 0.1f
    // is stored as about 0.1000000015 and is still written "0.1".
    const struct {
        Matrix matrix;
        const char* text;
    } cases[] = {
        {Matrix(), "[1 0 0 1 0 0]"},
        {Matrix(1, 0, 0, -1, 0, 842), "[1 0 0 -1 0 842]"},
        {Matrix(0.5f, -0.25f, 2, 3, -10.5f, 0.1f), "[0.5 -0.25 2 3 -10.5 0.1]"},
        {Matrix(0.01f, 0, 0, 0.01f, 0, 0), "[0.01 0 0 0.01 0 0]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matrixText(c.matrix), c.text);
}

TEST(PSSyntaxMatrix, NonFiniteElementIsRefusedBeforeAnyByte)
{
    // The bad value is tried in each of the six places. With it in the last one, the exception
    // must come before the first five numbers are written, so the line still holds just "before "
    // and the caller is not left with half a matrix.
    const float refused[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
    for (const float value : refused) {
        for (int at = 0; at < 6; ++at) {
            float e[6] = {1, 0, 0, 1, 0, 0};
            e[at] = value;
            PSLine line;
            line.text("before ");
            EXPECT_THROW(PSSyntax::appendMatrix(line, Matrix(e[0], e[1], e[2], e[3], e[4], e[5])),
                         Core::InvalidArgumentException)
                << "element " << at;
            EXPECT_EQ(line.view(), "before ") << "element " << at;
        }
    }
}

TEST(PSSyntaxComment, OnlyPrintableAsciiReachesTheCommentLine)
{
    const struct {
        std::string text;
        std::string safe;
    } cases[] = {
        {"", ""},
        {"Arial Bold", "Arial Bold"},
        {"two\r\nlines", "two??lines"},
        {"%%EOF\n%%Trailer", "%%EOF?%%Trailer"},
        {"Gr\xc3\xbcn\x7f", "Gr??n?"},
        {std::string("a\0b", 3), "a?b"},
        {std::string(300, 'x'), std::string(PSSyntax::commentTextCharacters, 'x')},
    };
    for (const auto& c : cases) {
        PSLine line;
        line.text("%%Title: ");
        PSSyntax::appendCommentText(line, c.text);
        EXPECT_EQ(line.view(), std::string("%%Title: ") + c.safe);
    }
}

namespace {

// The bytes that /sfnts strings hand the interpreter: each string's bytes as `decode` reads them
// from between `open` and `close`, less the last byte of a string of odd length; `lengths` gets
// each string's length.
template <class Decode>
std::string readStrings(const std::string& text, std::string_view open, std::string_view close,
                        std::vector<size_t>& lengths, Decode decode)
{
    std::string data;
    size_t at = 0;
    while ((at = text.find(open, at)) != std::string::npos) {
        // Line feeds are skipped because they merely break long lines. The end marker can't be met
        // too early: ">" is no hexadecimal digit, and "~" lies outside the Base85 digits, so "~>"
        // can't arise from data even though ">" alone can.
        const size_t end = text.find(close, at);
        std::string body;
        for (size_t i = at + open.size(); i < end; ++i)
            if (text[i] != '\n')
                body += text[i];
        std::string bytes = decode(body);
        lengths.push_back(bytes.size());
        // The recorded length still counts the extra byte, so the tests can tell a string that has
        // one (odd) from a full string without it (even).
        if (bytes.size() % 2 == 1)
            bytes.pop_back();
        data += bytes;
        at = end;
    }
    return data;
}

std::string readSfntsStrings(const std::string& text, std::vector<size_t>& lengths)
{
    return readStrings(text, "<", ">", lengths, [](const std::string& digits) {
        std::string bytes;
        for (size_t i = 0; i + 1 < digits.size(); i += 2)
            bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
        return bytes;
    });
}

} // namespace

TEST(PSSyntaxSfnts, BlocksArePaddedToWordsAndEndWithOneDroppedByte)
{
    // Data is filled with zero bytes to a multiple of four, then one more zero byte follows. Five
    // bytes become 5 + 3 + 1 = 9, or 18 digits. In the last row 33 bytes are padded to 36, so the
    // second line holds one data byte, three of padding and the extra one.
    const struct {
        const char* name;
        std::string bytes;
        const char* text;
    } cases[] = {
        {"empty", "", "<00>\n"},
        {"five bytes: three zero bytes and the extra one on the same line", "\x01\x02\x03\xAB\xFF",
         "<010203ABFF00000000>\n"},
        {"a whole word, a zero byte first", std::string("\x00\x10\x20\x7f", 4), "<0010207F00>\n"},
        {"a line of 32, then the rest on the next", std::string(33, '\x11'),
         "<1111111111111111111111111111111111111111111111111111111111111111\n11000000"
         "00>\n"},
    };
    for (const auto& c : cases) {
        std::string out;
        PSSyntax::appendSfntsStrings(out, c.bytes);
        EXPECT_EQ(out, c.text) << c.name;
    }
}

TEST(PSSyntaxSfnts, LongBlocksSplitAfterEvery65504Bytes)
{
    for (const size_t size : {size_t{65504}, size_t{65505}, size_t{65504 * 2 + 7}}) {
        std::string bytes(size, '\0');
        // The term i / 256 shifts the pattern on each round of 256 bytes; i * 7 alone would
        // repeat, and a block lost or doubled by a multiple of 256 could go unnoticed.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 + i / 256);
        std::string out;
        PSSyntax::appendSfntsStrings(out, bytes);
        std::vector<size_t> lengths;
        const std::string read = readSfntsStrings(out, lengths);
        // Every split string is exactly 65504 bytes; the data reads back, zero padded to words.
        ASSERT_EQ(lengths.size(), size / 65504 + 1) << size;
        for (size_t i = 0; i + 1 < lengths.size(); ++i)
            EXPECT_EQ(lengths[i], 65504u) << size;
        EXPECT_EQ(lengths.back() % 2, 1u) << size;
        EXPECT_EQ(read.substr(0, size), bytes) << size;
        EXPECT_EQ(read.size(), (size + 3) / 4 * 4) << size;
        // The place of the first ">" is "<", two digits for each byte, and the line feeds between
        // lines. 65504 / 32 makes 2047 lines with 2046 breaks, and no break stands before the ">":
        // 1 + 131008 + 2046 = 133055.
        EXPECT_EQ(out.find(">\n<"), 1 + 65504 * 2 + 65504 / 32 - 1) << size;
    }
}

namespace {

// The bytes of every "<~ ~>" string in the text, and each string's length.
std::string readBase85Strings(const std::string& text, std::vector<size_t>& lengths)
{
    return readStrings(text, "<~", "~>", lengths, [](const std::string& characters) {
        std::string bytes;
        // Needs more than 32 bits: five digits can reach 85^5 - 1 = 4437053124, above the largest
        // 32-bit value.
        uint64_t group = 0;
        int digits = 0;
        for (const char c : characters) {
            if (c == 'z') {
                bytes.append(4, '\0');
                continue;
            }
            group = group * 85 + static_cast<uint64_t>(c - '!');
            if (++digits == 5) {
                for (int k = 3; k >= 0; --k)
                    bytes += static_cast<char>(group >> (8 * k) & 0xFF);
                group = 0;
                digits = 0;
            }
        }
        if (digits > 0) {
            // A short group stands for its leading bytes, the missing digits read as "u".
            for (int k = digits; k < 5; ++k)
                group = group * 85 + 84;
            // A group of n digits gives n - 1 bytes, from the highest down. For "!!" the digits 0,
            // 0, 84, 84, 84 make 614124, whose top byte is 0, so one zero byte results.
            for (int k = 3; k > 4 - digits; --k)
                bytes += static_cast<char>(group >> (8 * k) & 0xFF);
        }
        return bytes;
    });
}

} // namespace

TEST(PSSyntaxSfnts, Base85StringsAsTheHexadecimalOnes)
{
    // The rows end in "!!", the two-digit group of the single extra zero byte. As the data before
    // it is padded to whole words, that byte starts a group of its own and is not folded into a
    // "z".
    const struct {
        const char* name;
        std::string bytes;
        const char* text;
    } cases[] = {
        {"empty: the dropped byte alone", "", "<~!!~>\n"},
        {"a word of zero bytes is z", std::string(4, '\0'), "<~z!!~>\n"},
        {"a whole word", "\xFF\xFF\xFF\xFF", "<~s8W-!!!~>\n"},
        {"one byte, padded with three zero bytes and the dropped one", "A", "<~5l^lb!!~>\n"},
    };
    for (const auto& c : cases) {
        std::string out;
        PSSyntax::appendSfntsStrings85(out, c.bytes);
        EXPECT_EQ(out, c.text) << c.name;
    }
}

// Blocks split as the hexadecimal ones do, read back padded to words, and keep their lines
// within 80 characters where no "%" starts the next, within 200 where a run of them follows.
TEST(PSSyntaxSfnts, Base85BlocksSplitAndReadBack)
{
    // Four bytes whose five digits are all "%".
    const std::string percents("\x0C\x98\x00\xB4", 4);
    std::string mixed;
    for (size_t i = 0; i < 70000; ++i)
        mixed += static_cast<char>(i % 97 == 0 ? 0 : (i * 7 + i / 256) & 0xFF);
    // The sizes surround the split: 65504 bytes need a second string for the extra byte, while
    // 65503 are padded to 65504 and keep it in the same one, 65505 bytes long. The last input
    // holds 60 * 5 = 300 percent digits in a row, more than the 200 that a line may take while it
    // waits for another character.
    for (const std::string& bytes : {mixed, std::string(65504, '\x21'), mixed.substr(0, 65503), [&] {
                                         std::string run;
                                         for (int i = 0; i < 60; ++i)
                                             run += percents;
                                         return run + "xyz";
                                     }()}) {
        std::string out;
        PSSyntax::appendSfntsStrings85(out, bytes);
        std::vector<size_t> lengths;
        const std::string read = readBase85Strings(out, lengths);
        ASSERT_EQ(lengths.size(), bytes.size() / 65504 + 1) << bytes.size();
        for (size_t i = 0; i + 1 < lengths.size(); ++i)
            EXPECT_EQ(lengths[i], 65504u);
        EXPECT_EQ(lengths.back() % 2, 1u);
        EXPECT_EQ(read.substr(0, bytes.size()), bytes);
        EXPECT_EQ(read.size(), (bytes.size() + 3) / 4 * 4);
        size_t previousLength = 0;
        for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = out.substr(start, end - start);
            // "<~" before the first 80 characters, "~>" after the last.
            EXPECT_LE(line.size(), 204u);
            // 84 is 80 characters plus both markers. Beyond that, what stands from index 82 on may
            // be only percent signs and the end marker, so a line is long for no other reason than
            // a run of "%".
            if (line.size() > 84) {
                EXPECT_EQ(line.find_first_not_of("%~>", 82), std::string::npos) << line;
            }
            // Starting a line with "%" is accepted solely when the line before it had already
            // reached the longer limit.
            if (line.starts_with('%')) {
                EXPECT_GE(previousLength, 200u) << line;
            }
            previousLength = line.size();
        }
    }
}

TEST(PSSyntaxHexLines, ThirtyTwoBytesALineAndTheRestOnAShorterOne)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"empty: no line", "", ""},
        {"one byte", "\xAB", "AB\n"},
        {"a whole line", std::string(32, '\x55'), std::string(64, '5') + "\n"},
        {"33 bytes: 64 digits and 2", std::string(32, '\0') + "\xFF", std::string(64, '0') + "\nFF\n"},
        {"two whole lines", std::string(64, '\x99'), std::string(64, '9') + "\n" + std::string(64, '9') + "\n"},
    };
    for (const auto& c : cases) {
        // Text already in the target must survive, which "<-" stands for; the empty row thus has
        // to leave exactly these two characters.
        std::string out = "<-";
        PSSyntax::appendHexLines(out, c.bytes);
        EXPECT_EQ(out, "<-" + c.text) << c.name << ": appended after what the text held";
    }
}

TEST(PSSyntaxHexLines, EveryByteValueReadsBack)
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    std::string out;
    PSSyntax::appendHexLines(out, bytes);
    // 256 bytes fill eight lines of 64 digits, each with its line feed, so line n starts at n * 65
    // and its line feed is at n * 65 + 64.
    ASSERT_EQ(out.size(), 256u * 2 + 8);
    std::string read;
    for (size_t line = 0; line < 8; ++line) {
        EXPECT_EQ(out[line * 65 + 64], '\n') << line;
        for (size_t k = 0; k < 64; k += 2) {
            const std::string pair = out.substr(line * 65 + k, 2);
            EXPECT_FALSE(std::islower(static_cast<unsigned char>(pair[0]))) << pair;
            read += static_cast<char>(std::stoi(pair, nullptr, 16));
        }
    }
    EXPECT_EQ(read, bytes);
}

TEST(PSSyntaxName, LiteralsAreNamesOrStringsTurnedIntoNames)
{
    // A name of regular characters takes the short form "/name". Others go through a string and
    // the cvn operator, since "/x/y" would be scanned as two names. Unlike escapeName, this keeps
    // the name's bytes: 0xE9 stays that byte, as "\351", and the empty name also takes the string
    // form.
    const struct {
        std::string name;
        const char* text;
    } cases[] = {
        {"A", "/A"},          {"uni0416", "/uni0416"}, {".notdef", "/.notdef"},
        {"a b", "(a b) cvn"}, {"x/y", "(x/y) cvn"},    {"p(q)", "(p\\(q\\)) cvn"},
        {"", "() cvn"},       {"\xE9", "(\\351) cvn"}, {"[", "([) cvn"},
    };
    for (const auto& c : cases) {
        std::string out;
        PSSyntax::appendNameLiteral(out, c.name);
        EXPECT_EQ(out, c.text) << c.name;
    }
}
