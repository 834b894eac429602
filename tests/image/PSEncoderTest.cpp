/*
 * Compares the text of the hexadecimal and base-85 encoders with tables of exact strings and with
 * longer data read back here. The data passes through one helper, which feeds an encoder in
 * pieces, finishes it and takes the text from the memory stream. finish comes last because it
 * writes the tail and the end mark. The tables are run both in one call and in small pieces, and
 * the text must be the same.
 */
#include "core/MemoryStream.h"
#include "image/PSASCII85Encoder.h"
#include "image/PSHexEncoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace Drawing::PS;

namespace {

std::vector<uint8_t> bytesOf(size_t count, uint8_t value)
{
    return std::vector<uint8_t>(count, value);
}

std::string textOf(const SmartPtr<Core::IO::MemoryStream>& stream)
{
    return std::string(stream->data().begin(), stream->data().end());
}

// Feeds `data` in pieces of `piece` bytes, so that a state kept between calls is exercised.
template <class Encoder>
std::string encoded(const std::vector<uint8_t>& data, size_t piece = SIZE_MAX)
{
    SmartPtr<Core::IO::MemoryStream> stream(new Core::IO::MemoryStream);
    Encoder encoder(stream);
    // The default piece takes all bytes in one call: at goes from 0 to SIZE_MAX, which ends the
    // loop without wrapping. Empty data makes no encode call, so finish alone gives the end mark.
    // A piece of 0 would never advance.
    for (size_t at = 0; at < data.size(); at += piece)
        encoder.encode(data.data() + at, std::min(piece, data.size() - at));
    encoder.finish();
    return textOf(stream);
}

// An independent reading of base-85 text: white space skipped, "z" for four zeros, "~>" ends.
std::vector<uint8_t> decodeASCII85(const std::string& text)
{
    std::vector<uint8_t> result;
    uint64_t group = 0;
    int digits = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\r' || c == '\n')
            continue;
        if (c == '~')
            break;
        if (c == 'z') {
            result.insert(result.end(), 4, 0);
            continue;
        }
        // Digits count from '!' as 0. Five of them can reach 85^5 - 1, which is above the 32-bit
        // range, hence the 64-bit group.
        group = group * 85 + static_cast<uint64_t>(c - 33);
        if (++digits == 5) {
            for (int shift = 24; shift >= 0; shift -= 8)
                result.push_back(static_cast<uint8_t>(group >> shift));
            group = 0;
            digits = 0;
        }
    }
    if (digits != 0) {
        // A tail of n digits stands for n - 1 bytes. Filling up with the highest digit, 84, makes
        // up for the digits cut off: "@/" is 31 and 14, the filled group is 1627431249, and its
        // top byte is 97, 'a'.
        const int kept = digits - 1;
        for (; digits < 5; ++digits)
            group = group * 85 + 84;
        for (int k = 0, shift = 24; k < kept; ++k, shift -= 8)
            result.push_back(static_cast<uint8_t>(group >> shift));
    }
    return result;
}

} // namespace

TEST(PSEncoderHex, LineRuleTable)
{
    const std::string digits40 = std::string(80, '0');
    struct Case {
        const char* name;
        size_t count;
        std::string expected;
    };
    // The first line takes 82 digits and later ones 80. A full line is followed by a break even
    // when no data is left, so 41 bytes put the end mark alone on the second line, and 81 bytes
    // (41 + 40) put it on the third.
    const Case cases[] = {
        {"empty", 0, ">"},
        {"one byte", 1, "00>"},
        {"40 bytes end on the first line", 40, digits40 + ">"},
        {"41 bytes fill the first line", 41, std::string(82, '0') + "\r\n>"},
        {"81 bytes", 81, std::string(82, '0') + "\r\n" + digits40 + "\r\n>"},
        {"82 bytes", 82, std::string(82, '0') + "\r\n" + digits40 + "\r\n00>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encoded<PSHexEncoder>(bytesOf(c.count, 0)), c.expected);
        EXPECT_EQ(encoded<PSHexEncoder>(bytesOf(c.count, 0), 7), c.expected);
    }
}

TEST(PSEncoderHex, DigitsAreUpperCaseAndInOrder)
{
    EXPECT_EQ(encoded<PSHexEncoder>({0x00, 0x1F, 0xA0, 0xFF, 0x7b}), "001FA0FF7B>");
}

TEST(PSEncoderHex, LargeInputKeepsItsLinesAndBytes)
{
    std::vector<uint8_t> data(200000);
    for (size_t k = 0; k < data.size(); ++k)
        data[k] = static_cast<uint8_t>(k * 31 + 7);
    // Pieces of 65537 bytes end inside a line, so the line position has to carry over from call to
    // call.
    const std::string text = encoded<PSHexEncoder>(data, 65537);
    std::string digits;
    size_t lineStart = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r') {
            ASSERT_EQ(text.at(at + 1), '\n');
            EXPECT_EQ(at - lineStart, lineStart == 0 ? 82u : 80u);
            lineStart = at + 2;
            ++at;
        } else if (text[at] != '>') {
            digits += text[at];
        }
    }
    ASSERT_EQ(digits.size(), data.size() * 2);
    for (size_t k = 0; k < data.size(); k += 997)
        EXPECT_EQ(std::stoi(digits.substr(2 * k, 2), nullptr, 16), data[k]) << k;
}

TEST(PSEncoderASCII85, Table)
{
    const std::string full = "s8W-!";
    std::string twentyFourGroups;
    for (int k = 0; k < 24; ++k)
        twentyFourGroups += full;
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        std::string expected;
    };
    const Case cases[] = {
        {"empty", {}, "~>\r"},
        {"four zero bytes give z", bytesOf(4, 0), "z~>\r"},
        {"one zero byte gives two digits, never z", bytesOf(1, 0), "!!~>\r"},
        {"two zero bytes", bytesOf(2, 0), "!!!~>\r"},
        {"tail of one byte", {'a'}, "@/~>\r"},
        {"tail of two bytes", {'a', 'b'}, "@:B~>\r"},
        {"tail of three bytes", {'a', 'b', 'c'}, "@:E^~>\r"},
        {"a full group", {'a', 'b', 'c', 'd'}, "@:E_W~>\r"},
        {"a group after z", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, "zs8W-!~>\r"},
        // 120 characters: the line is not broken, but the end mark would pass the limit.
        {"end mark moves to a new line", bytesOf(96, 0xFF), twentyFourGroups + "\r~>\r"},
        {"break after 121 characters", bytesOf(100, 0xFF), twentyFourGroups + "s\r8W-!~>\r"},
        {"z counts as a character", bytesOf(484, 0), std::string(121, 'z') + "\r~>\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encoded<PSASCII85Encoder>(c.data), c.expected);
        EXPECT_EQ(encoded<PSASCII85Encoder>(c.data, 3), c.expected);
    }
}

TEST(PSEncoderASCII85, RandomDataRoundTripsInLinesOf121)
{
    std::mt19937 random(7);
    // The sizes leave tails of one, two, three and no bytes after the last full group.
    for (const size_t size : {1u, 2u, 3u, 5u, 97u, 1000u, 70001u}) {
        std::vector<uint8_t> data(size);
        // Forcing about a quarter of the bytes to zero makes groups of four zeros, and so z, turn
        // up in the larger sizes; evenly random bytes would hardly ever give one.
        for (uint8_t& byte : data)
            byte = static_cast<uint8_t>(random() % 4 == 0 ? 0 : random());
        const std::string text = encoded<PSASCII85Encoder>(data, 13);
        EXPECT_EQ(decodeASCII85(text), data) << size;
        EXPECT_EQ(text.find('\n'), std::string::npos);
        size_t lineStart = 0;
        for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1)) {
            EXPECT_LE(at - lineStart, 121u);
            lineStart = at + 1;
        }
        EXPECT_EQ(text.substr(text.size() - 3), "~>\r");
    }
}
