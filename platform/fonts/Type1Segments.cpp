#include "fonts/Type1Segments.h"

#include "core/Exception.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Drawing::Fonts {

namespace {

constexpr uint8_t SegmentMarker = 0x80;
constexpr uint8_t AsciiSegment = 1;
constexpr uint8_t BinarySegment = 2;
constexpr uint8_t EndOfFile = 3;

[[noreturn]] void raiseBadFont(const char* why, int line)
{
    Core::raise(Core::InvalidArgumentException(Core::String("not a usable Type 1 font: ") + why), __FILE__, line);
}

int hexValue(uint8_t byte)
{
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return -1;
}

// The .pfa form writes the encrypted part in hexadecimal, the .t1 form in binary; the first
// four bytes tell which (the format's own rule).
bool isHexEncrypted(std::string_view encrypted)
{
    if (encrypted.size() < 4)
        return false;
    return std::all_of(encrypted.begin(), encrypted.begin() + 4,
                       [](char c) { return hexValue(static_cast<uint8_t>(c)) >= 0; });
}

std::string decodeHex(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() / 2);
    int high = -1;
    for (const char c : text) {
        const int value = hexValue(static_cast<uint8_t>(c));
        if (value < 0)
            continue;
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + value));
            high = -1;
        }
    }
    return bytes;
}

// Where the encrypted part really ends. The zeros of the trailer cannot be told apart from
// encrypted bytes that happen to be '0' or white space, so decrypt (eexec key 55665) and end
// just after the "closefile" that closes the private part.
size_t encryptedLength(std::string_view encrypted)
{
    std::string plain(encrypted.size(), '\0');
    uint16_t key = 55665;
    for (size_t i = 0; i < encrypted.size(); ++i) {
        const auto cipher = static_cast<uint8_t>(encrypted[i]);
        plain[i] = static_cast<char>(cipher ^ (key >> 8));
        key = static_cast<uint16_t>((cipher + key) * 52845u + 22719u);
    }
    const size_t closeFile = plain.rfind("closefile");
    if (closeFile == std::string::npos)
        raiseBadFont("the encrypted part does not close its file", __LINE__);
    size_t end = closeFile + std::string_view("closefile").size();
    while (end < plain.size() && (plain[end] == '\r' || plain[end] == '\n'))
        ++end;
    return end;
}

void appendSegment(Core::ByteArray& out, uint8_t type, std::string_view bytes)
{
    const auto length = static_cast<uint32_t>(bytes.size());
    const uint8_t header[6] = {SegmentMarker,
                               type,
                               static_cast<uint8_t>(length),
                               static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length >> 16),
                               static_cast<uint8_t>(length >> 24)};
    out.append(header, sizeof header);
    out.append(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

bool Type1Segments::isType1(const Core::ByteArray& font)
{
    const std::string_view text = font.view();
    if (text.size() >= 2 && font[0] == SegmentMarker && font[1] == AsciiSegment)
        return true;
    return text.starts_with("%!PS-AdobeFont") || text.starts_with("%!FontType1");
}

Core::ByteArray Type1Segments::toSegmentedBinary(const Core::ByteArray& font)
{
    if (!isType1(font))
        raiseBadFont("no Type 1 header", __LINE__);
    if (font[0] == SegmentMarker)
        return font;

    const std::string_view text = font.view();
    const size_t eexec = text.find("eexec");
    if (eexec == std::string_view::npos)
        raiseBadFont("no eexec section", __LINE__);
    // The cleartext part keeps the line end after "eexec": the interpreter starts reading
    // the encrypted part after one white-space character.
    size_t clearEnd = eexec + std::string_view("eexec").size();
    while (clearEnd < text.size()
           && (text[clearEnd] == '\r' || text[clearEnd] == '\n' || text[clearEnd] == ' ' || text[clearEnd] == '\t'))
        ++clearEnd;
    // A PDF FontFile may leave the trailer out (its Length3 is 0): the encrypted part then runs
    // to the end, and the trailer is made here.
    const size_t foundMark = text.rfind("cleartomark");
    const bool hasTrailer = foundMark != std::string_view::npos && foundMark >= clearEnd;
    const size_t clearToMark = hasTrailer ? foundMark : text.size();

    std::string_view encrypted = text.substr(clearEnd, clearToMark - clearEnd);
    std::string decoded;
    if (isHexEncrypted(encrypted)) {
        decoded = decodeHex(encrypted);
        encrypted = decoded;
    }
    encrypted = encrypted.substr(0, encryptedLength(encrypted));

    std::string trailer = "\n";
    for (int line = 0; line < 8; ++line)
        trailer += std::string(64, '0') + "\n";
    trailer += hasTrailer ? text.substr(clearToMark) : std::string_view("cleartomark\n");

    Core::ByteArray out;
    appendSegment(out, AsciiSegment, text.substr(0, clearEnd));
    appendSegment(out, BinarySegment, encrypted);
    appendSegment(out, AsciiSegment, trailer);
    const uint8_t end[2] = {SegmentMarker, EndOfFile};
    out.append(end, sizeof end);
    return out;
}

} // namespace Drawing::Fonts
