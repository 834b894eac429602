/*
 * Exercises the basic Core types: reference counting, 16-bit strings, text and Base64 conversion,
 * digests, number parsing, and memory, file and temporary-file streams. The tests build their own
 * objects and need no order among themselves; the one that replaces the process-wide log sink puts
 * the previous one back. The file tests ask the operating system through stat, so that
 * permissions, size and removal are judged apart from what the stream objects report.
 */
#include "core/Encoder.h"
#include "core/Exception.h"
#include "core/FileStream.h"
#include "core/Log.h"
#include "core/MemoryStream.h"
#include "core/SmartPtr.h"
#include "core/TmpFile.h"
#include "core/Utilities.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using Core::String;

namespace {

// A failure of stat for whatever reason counts as "does not exist", not just a missing name.
bool fileExists(const String& name)
{
    struct stat info {};
    return ::stat(name.toUTF8().c_str(), &info) == 0;
}

// Adds one to a counter that lives outside the object, so the count can still be read once the
// object is gone and would show a second destruction as 2.
struct Counted : Core::Object {
    explicit Counted(int* destroyed) : destroyed(destroyed) {}
    ~Counted() override { ++*destroyed; }
    int* destroyed;
};

} // namespace

TEST(CoreSmartPtr, CountsReferencesAndRefusesEmptyDereference)
{
    int destroyed = 0;
    {
        SmartPtr<Counted> first(new Counted(&destroyed));
        SmartPtr<Core::Object> second = first;
        EXPECT_EQ(first->getRefCount(), 2);
        // Drops the count from 2 to 1; the object must live on through the pointer to its base
        // class.
        first.reset();
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(second->getRefCount(), 1);
    }
    // The block's end released the last reference through a base pointer, and the derived
    // destructor ran exactly once.
    EXPECT_EQ(destroyed, 1);

    std::string logged;
    // The sink holds a reference to the local string, so the previous sink must be back in place
    // before this test returns; otherwise a later log call would write to a dead object.
    auto previous = Core::Log::setSink([&](int, const String& text) { logged += text.toUTF8(); });
    SmartPtr<Counted> empty;
    EXPECT_THROW(empty->getRefCount(), Core::NullPointerException);
    Core::Log::setSink(previous);
    EXPECT_EQ(logged, "") << "the caller handles the error: nothing is logged";
}

TEST(CoreString, OperationsOnSixteenBitText)
{
    String text("a[b] c");
    EXPECT_EQ(text.length(), 6);
    EXPECT_EQ(text.find(String("b")), 2);
    EXPECT_EQ(text.find(String("z")), -1);
    EXPECT_EQ(String("abcabc").rFind(String("bc")), 4);
    // Both arguments are indexes and the end one is included: characters 2 and 3. Read as a
    // length, 3 would give "b] " with the space.
    EXPECT_EQ(text.subString(2, 3).toUTF8(), "b]");
    EXPECT_EQ(String("ABC").toLower().toUTF8(), "abc");
    EXPECT_EQ(String("Brand Red").replaceAll(String(" "), String("#20")).toUTF8(), "Brand#20Red");
    // Each character of the argument is a separator by itself, and empty pieces are dropped: the
    // brackets and the double space leave just 1, 2 and 3.
    const auto pieces = String("[1 2  3]").split(String("[] "));
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[2].toUTF8(), "3");
    EXPECT_EQ(String("abc").compareNoCase(String("ABC")), 0);
    EXPECT_LT(String("a").compare(String("b")), 0);
    EXPECT_TRUE(String("%%Page").startsWith(String("%%")));
    EXPECT_EQ(String(L"\u0141x").length(), 2);
    EXPECT_EQ(String("\xC5\x81").u16()[0], 0x141) << "narrow text is read as UTF-8";
}

TEST(CoreEncoder, ConvertsTextAndBase64)
{
    EXPECT_EQ(Core::Encoder::convertStringToMultibyte(String(L"\u00e9")), "\xC3\xA9");
    EXPECT_EQ(Core::Encoder::convertMultibyteToString("\xF0\x9F\x98\x80").length(), 2) << "surrogate pair";
    // The byte FF cannot occur in UTF-8; it turns into one replacement character instead of
    // raising an error.
    EXPECT_EQ(Core::Encoder::convertMultibyteToString("\xFF").u16(), std::u16string(1, 0xFFFD));
    // The inputs cover both paddings: one byte left over gives "==", two give "=". FB FF splits
    // into the six-bit values 62, 63 and 60, which reaches the last two digits of the alphabet,
    // "+" and "/".
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xFB\xFF", "+/8="}};
    for (const auto& c : cases) {
        const std::string input(c.input);
        EXPECT_EQ(Core::Encoder::encodeBase64(reinterpret_cast<const uint8_t*>(input.data()), input.size()).toUTF8(),
                  c.expected);
    }
}

TEST(CoreMD5, DigestsThroughLibcrypto)
{
    Core::MD5MessageDigest md5;
    const std::string text = "abc";
    md5.update(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(Core::Encoder::encodeBase64(md5.digest()).toUTF8(), "kAFQmDzST7DWlj99KOF/cg==");
}

TEST(CoreFormat, ParsesOnlyWholeNumbers)
{
    int i = 0;
    EXPECT_TRUE(Core::Format::parseInt(String("2"), i));
    EXPECT_EQ(i, 2);
    // Spaces around a number are accepted, while the list below shows that other text after it is
    // not, and that a value too large for an int is refused instead of wrapped.
    EXPECT_TRUE(Core::Format::parseInt(String(" -7 "), i));
    EXPECT_EQ(i, -7);
    for (const char* bad : {"top", "2x", "", "1.5", "99999999999"})
        EXPECT_FALSE(Core::Format::parseInt(String(bad), i)) << bad;
    float f = 0;
    EXPECT_TRUE(Core::Format::parseFloat(String("12.5"), f));
    EXPECT_EQ(f, 12.5f);
    EXPECT_FALSE(Core::Format::parseFloat(String("12.5]"), f));
}

TEST(CoreStreams, MemoryAndFileStreamsReadBackWhatWasWritten)
{
    Core::IO::MemoryStream memory;
    const Core::ByteArray bytes(std::string_view("hello world"));
    // Offset 6 and count 5 end exactly at the buffer's 11 bytes; one byte more, as in the next
    // write, must throw.
    memory.write(&bytes, 6, 5);
    EXPECT_EQ(memory.getBuffer().view(), "world");
    EXPECT_THROW(memory.write(&bytes, 6, 6), Core::InvalidArgumentException) << "no over-read of the buffer";

    SmartPtr<Core::IO::TmpFile> file(new Core::IO::TmpFile);
    file->createNew(String("unit/test"));
    const String name = file->getFileName();
    EXPECT_EQ(name.find(String("unit_test")) > 0, true) << "a path separator in the prefix cannot leave the directory";
    struct stat info {};
    ASSERT_EQ(::stat(name.toUTF8().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    {
        Core::IO::FileStream stream(name, true, true, false);
        std::string large(200000, 'x');
        const Core::ByteArray big(std::string_view(large.data(), large.size()));
        stream.write(&bytes, 0, 5);
        stream.write(&big, 0, big.size());
        EXPECT_EQ(stream.length(), 200005);
        stream.seek(0, Core::IO::SeekBegin);
        Core::ByteArray chunk(1024);
        EXPECT_EQ(stream.read(&chunk, 0, 1024), 1024u);
        // The read crosses the seam between the two writes: five bytes of the first, then the
        // first "x" of the second.
        EXPECT_EQ(chunk.view().substr(0, 6), "hellox");
    }
    file.reset();
    EXPECT_FALSE(fileExists(name)) << "the temporary file goes with its object";
}

// Regression: the temporary file was closed after mkstemp and opened again by name, so a file put
// at that name in between received the document. Its stream is now the descriptor mkstemp gave.
TEST(CoreTmpFile, StreamStaysOnTheFileMkstempMade)
{
    SmartPtr<Core::IO::TmpFile> file(new Core::IO::TmpFile);
    EXPECT_EQ(file->getStream().get(), nullptr);
    file->createNew(String());
    const std::string name = file->getFileName().toUTF8();
    struct stat created {};
    ASSERT_EQ(::stat(name.c_str(), &created), 0);
    EXPECT_EQ(created.st_mode & 0777, 0600u);

    // Another file takes the name: the stream must not reach it.
    ASSERT_EQ(::unlink(name.c_str()), 0);
    {
        std::FILE* planted = std::fopen(name.c_str(), "w");
        ASSERT_NE(planted, nullptr);
        std::fclose(planted);
    }
    // Fetched only after the name has changed hands, so a stream opened by name at this point
    // would reach the planted file.
    const SmartPtr<Core::IO::Stream> stream = file->getStream();
    ASSERT_NE(stream.get(), nullptr);
    const Core::ByteArray bytes(std::string_view("page script"));
    stream->write(&bytes, 0, bytes.size());
    stream->seek(0, Core::IO::SeekBegin);
    Core::ByteArray back(64);
    EXPECT_EQ(stream->read(&back, 0, 64), bytes.size());
    EXPECT_EQ(back.view().substr(0, bytes.size()), "page script");
    struct stat planted {};
    ASSERT_EQ(::stat(name.c_str(), &planted), 0);
    EXPECT_EQ(planted.st_size, 0) << "the file now at the name was not written";
    // The stream still holds the unlinked file open, so the system cannot give its inode number to
    // the planted file, and the comparison is reliable.
    EXPECT_NE(planted.st_ino, created.st_ino);
    // Removal goes by name, so it is the planted file that disappears here, even though the test
    // still holds a reference to the stream.
    file.reset();
    EXPECT_FALSE(fileExists(String(name))) << "the name is still removed with the object";
}
