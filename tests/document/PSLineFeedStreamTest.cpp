/*
 * Feeds PSLineFeedStream chosen sequences of writes and compares what arrives in a memory stream
 * behind it, with the split between writes as the main variable.
 */
#include "document/PSLineFeedStream.h"

#include "core/Exception.h"
#include "core/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Drawing::PS;

namespace {

// What the target holds after `writes`, each one write, and a flush.
std::string converted(const std::vector<std::string>& writes)
{
    // The test keeps its own pointer to the target, so the bytes can be read while the converter
    // still exists.
    SmartPtr<Core::IO::MemoryStream> target(new Core::IO::MemoryStream);
    PSLineFeedStream stream(target);
    for (const std::string& bytes : writes)
        stream.writeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Flushing before the read makes the comparison cover everything, even when the last write
    // ends in a CR.
    stream.flush();
    const std::vector<uint8_t>& bytes = target->data();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// Every CR LF and every CR alone becomes one LF, however the writes split them; nothing else
// changes.
TEST(PSLineFeedStream, TurnsEveryLineEndIntoOneLineFeed)
{
    // Each string in `writes` is one call, so {"a\r", "\nb"} puts the two halves of a line end
    // into separate calls. The binary case passes the length 4, as its leading NUL would otherwise
    // end the string at once.
    const struct {
        const char* name;
        std::vector<std::string> writes;
        std::string expected;
    } cases[] = {
        {"no line end", {"abc", " def"}, "abc def"},
        {"CR LF in one write", {"q\r\nQ\r\n"}, "q\nQ\n"},
        {"LF alone stays", {"a\nb\n"}, "a\nb\n"},
        {"CR alone mid-write", {"~>\rdef\r\n"}, "~>\ndef\n"},
        {"CR CR LF", {"a\r\r\nb"}, "a\n\nb"},
        {"CR ends a write, LF starts the next", {"a\r", "\nb"}, "a\nb"},
        {"CR ends a write, LF alone follows", {"a\r", "\n", "b"}, "a\nb"},
        {"CR ends a write, text follows", {"a\r", "b"}, "a\nb"},
        {"empty writes between CR and LF", {"a\r", "", "", "\nb"}, "a\nb"},
        {"CR ends the last write", {"a\r"}, "a\n"},
        {"binary-looking bytes pass", {std::string("\x00\xff%\t", 4)}, std::string("\x00\xff%\t", 4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(converted(c.writes), c.expected) << c.name;
}

TEST(PSLineFeedStream, RefusesAMissingTarget)
{
    // The constructor itself must throw, before any write.
    EXPECT_THROW(PSLineFeedStream(SmartPtr<Core::IO::Stream>()), Core::NullPointerException);
}
