/*
 * Checks a stream that keeps bytes in memory up to a cap and puts the rest in a temporary file. A
 * known byte pattern is written in uneven pieces, then read back through copyTo and readBytes and
 * compared with the source. The private temporary directory is made before the streams and
 * outlives them, so that its file list shows when a spill file appears and that it is gone
 * afterwards.
 */
#include "core/SpillStream.h"
#include "core/Exception.h"
#include "core/MemoryStream.h"
#include "support/PrivateTempDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Bytes that differ from their neighbours, so that a block out of place shows.
std::vector<uint8_t> pattern(size_t count)
{
    std::vector<uint8_t> bytes(count);
    // As 131 is odd, the product alone would repeat every 256 bytes and make all 64 KiB blocks
    // alike. The second term shifts the sequence: byte 0 is 0, while byte 256 is 1.
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

std::string copied(Core::IO::SpillStream& stream, uint64_t offset, uint64_t count)
{
    Core::IO::MemoryStream target;
    stream.copyTo(target, offset, count);
    return std::string(target.data().begin(), target.data().end());
}

// Caps below, at and beyond what is written, and across the blocks of the memory part (which
// double from 64 KiB to 2 MiB: edges at 64 KiB, 192 KiB, ..., 4032 KiB, then every 2 MiB).
TEST(CoreSpillStream, ReadsBackInOrderWhateverPartIsInTheFile)
{
    const kvpsTest::PrivateTempDirectory temporary;
    ASSERT_TRUE(temporary.made());
    const size_t total = (size_t{5} << 20) + 12345;
    const std::vector<uint8_t> bytes = pattern(total);
    const std::string expected(bytes.begin(), bytes.end());
    // The sizes are used in turn. The first two, 1 and 7, push the later pieces off the block
    // edges: the piece of 65536 bytes starts at 8 and so crosses the edge at 64 KiB.
    const size_t pieces[] = {1, 7, 65536, 300000, size_t{3} << 20};
    // The sum of the doubling blocks, 64 + 128 + 256 + 512 + 1024 + 2048 KiB, after which the
    // block size stays the same.
    const size_t steady = size_t{4032} << 10;
    for (const size_t cap :
         {size_t{0}, size_t{1}, size_t{65536}, size_t{100000}, size_t{192} << 10, size_t{2} << 20,
          (size_t{2} << 20) + 3, steady - 1, steady, steady + 1, total, total + 1, size_t{64} << 20}) {
        SCOPED_TRACE(cap);
        {
            Core::IO::SpillStream stream(cap);
            for (size_t at = 0, n = 0; at < total; ++n) {
                const size_t piece = std::min(pieces[n % std::size(pieces)], total - at);
                stream.writeBytes(bytes.data() + at, piece);
                at += piece;
            }
            EXPECT_EQ(stream.size(), total);
            EXPECT_EQ(temporary.files().size(), cap < total ? 1u : 0u) << "a file only for what passes the cap";
            if (cap < total) {
                struct stat info {};
                ASSERT_EQ(::stat(stream.spillFileName().toUTF8().c_str(), &info), 0);
                EXPECT_EQ(info.st_mode & 0777, 0600u);
            }
            EXPECT_TRUE(copied(stream, 0, total) == expected);
            // Ranges that start, end and cross at the cap and at block edges.
            for (const uint64_t offset :
                 {uint64_t{0}, uint64_t{cap > 0 ? cap - 1 : 0}, uint64_t{65535}, uint64_t{192} << 10, uint64_t{2} << 20,
                  uint64_t{steady - 2}, uint64_t{total - 5}}) {
                // Only the offset taken from the cap can pass the end, as with the cap of 64 MiB.
                // With a cap of total + 1 it equals total, and an empty range at the very end is
                // copied.
                if (offset > total)
                    continue;
                const uint64_t count = std::min<uint64_t>(total - offset, 3000000);
                EXPECT_TRUE(copied(stream, offset, count) == expected.substr(offset, count)) << offset;
            }
            // Reads after a copy, then appends after reads: the file position is restored.
            stream.seek(10, Core::IO::SeekBegin);
            std::vector<uint8_t> back(total);
            // Asks for more than is left after position 10: the read comes back short instead of
            // failing.
            EXPECT_EQ(stream.readBytes(back.data(), total), total - 10);
            EXPECT_TRUE(std::equal(back.begin(), back.begin() + static_cast<long>(total - 10), bytes.begin() + 10));
            // The read left the position at the end, so these bytes are appended; for caps of
            // total and total + 1 this is the write that first passes the cap.
            stream.writeBytes(bytes.data(), 3);
            EXPECT_EQ(copied(stream, total, 3), expected.substr(0, 3));
            Core::IO::MemoryStream unused;
            // Only 3 bytes follow this offset, so a count of 4 is too long by one.
            EXPECT_THROW(stream.copyTo(unused, total, 4), Core::InvalidArgumentException);
            EXPECT_TRUE(unused.data().empty()) << "checked before the first byte";
        }
        EXPECT_TRUE(temporary.files().empty()) << "the file goes with its stream";
    }
}

TEST(CoreSpillStream, FileIsRemovedWhenAnExceptionUnwindsIt)
{
    const kvpsTest::PrivateTempDirectory temporary;
    ASSERT_TRUE(temporary.made());
    const std::vector<uint8_t> bytes = pattern(1000);
    try {
        Core::IO::SpillStream stream(10);
        stream.writeBytes(bytes.data(), bytes.size());
        ASSERT_EQ(temporary.files().size(), 1u);
        // Unwinding destroys the stream before the handler is entered, so the directory must
        // already be empty when it is checked below.
        Core::raise(Core::IOException("a failing caller"), __FILE__, __LINE__);
    } catch (const Core::IOException&) {}
    EXPECT_TRUE(temporary.files().empty());
}

} // namespace
