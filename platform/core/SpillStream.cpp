#include "core/SpillStream.h"

#include "core/Exception.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace Core::IO {

namespace {

// The memory part grows in blocks that double from the first to the largest, the size of a
// transparent huge page on x86-64 (one page fault fills a whole block), and stay at that size:
// a short document takes a small block, a long one few large ones.
constexpr size_t firstBlock = size_t{64} << 10;
constexpr size_t largestBlock = size_t{2} << 20;
constexpr int growingBlocks = std::countr_zero(largestBlock / firstBlock);
// Where the first block of the largest size starts.
constexpr uint64_t steadyStart = uint64_t{firstBlock} * ((uint64_t{1} << growingBlocks) - 1);

size_t capacityOf(size_t block)
{
    return block < static_cast<size_t>(growingBlocks) ? firstBlock << block : largestBlock;
}

// The block that holds byte `offset` of the memory part, and where in it the byte lies.
std::pair<size_t, size_t> locate(uint64_t offset)
{
    if (offset < steadyStart) {
        const auto block = static_cast<size_t>(std::bit_width(offset / firstBlock + 1) - 1);
        return {block, static_cast<size_t>(offset - uint64_t{firstBlock} * ((uint64_t{1} << block) - 1))};
    }
    const uint64_t steady = offset - steadyStart;
    return {static_cast<size_t>(growingBlocks) + static_cast<size_t>(steady / largestBlock),
            static_cast<size_t>(steady % largestBlock)};
}
// The file's room is set aside ahead of its writes: at first this much, then as much again as it
// holds, by steps of at most the largest: few calls, little set aside past the end.
constexpr uint64_t firstReserve = uint64_t{4} << 20;
constexpr uint64_t largestReserveStep = uint64_t{64} << 20;
// Large enough that a copy from the file costs few system calls, small enough to stay out of the
// peak memory.
constexpr size_t copyBlock = size_t{1} << 20;

uint8_t* newBlock(size_t size)
{
    auto* block = static_cast<uint8_t*>(size == largestBlock ? std::aligned_alloc(largestBlock, largestBlock)
                                                             : std::malloc(size));
    if (!block)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // Only advice: without large pages the block is backed page by page as usual.
    if (size == largestBlock)
        ::madvise(block, largestBlock, MADV_HUGEPAGE);
#endif
    return block;
}

} // namespace

size_t SpillStream::appendToMemory(const uint8_t* data, size_t count)
{
    if (fileBytes > 0 || memoryBytes >= memoryCap)
        return 0;
    count = static_cast<size_t>(std::min<uint64_t>(count, memoryCap - memoryBytes));
    for (size_t done = 0; done < count;) {
        const auto [block, within] = locate(memoryBytes);
        if (block == blocks.size())
            blocks.emplace_back(newBlock(capacityOf(block)));
        const size_t piece = std::min(count - done, capacityOf(block) - within);
        std::memcpy(blocks[block].get() + within, data + done, piece);
        memoryBytes += piece;
        done += piece;
    }
    return count;
}

template <class Sink>
void SpillStream::forMemoryRange(uint64_t offset, size_t count, Sink&& sink) const
{
    while (count > 0) {
        const auto [block, within] = locate(offset);
        const size_t piece = std::min(count, capacityOf(block) - within);
        sink(blocks[block].get() + within, piece);
        offset += piece;
        count -= piece;
    }
}

void SpillStream::writeBytes(const uint8_t* data, size_t count)
{
    const size_t inMemory = appendToMemory(data, count);
    const size_t rest = count - inMemory;
    if (rest == 0)
        return;
    if (!file.getStream())
        file.createNew(String("spill-"));
    FileStream& spill = *file.getStream();
    if (fileBytes + rest > fileReserved) {
        fileReserved =
            std::max<uint64_t>({fileBytes + rest, fileBytes + std::min(fileBytes, largestReserveStep), firstReserve});
        spill.reserve(fileReserved);
    }
    if (!fileAtEnd) {
        spill.seek(0, SeekEnd);
        fileAtEnd = true;
    }
    spill.writeBytes(data + inMemory, rest);
    fileBytes += rest;
}

int64_t SpillStream::seek(int64_t position, SeekOrigin origin)
{
    const int64_t base = origin == SeekBegin     ? 0
                         : origin == SeekCurrent ? static_cast<int64_t>(readPosition)
                                                 : static_cast<int64_t>(size());
    const int64_t target = base + position;
    if (target < 0)
        raise(IOException("seek before the start of a spill stream"), __FILE__, __LINE__);
    readPosition = static_cast<uint64_t>(target);
    return target;
}

size_t SpillStream::readBytes(uint8_t* buffer, size_t count)
{
    if (readPosition >= size())
        return 0;
    count = static_cast<size_t>(std::min<uint64_t>(count, size() - readPosition));
    size_t done = 0;
    if (readPosition < memoryBytes) {
        done = static_cast<size_t>(std::min<uint64_t>(count, memoryBytes - readPosition));
        uint8_t* out = buffer;
        forMemoryRange(readPosition, done, [&out](const uint8_t* bytes, size_t length) {
            std::memcpy(out, bytes, length);
            out += length;
        });
    }
    while (done < count) {
        const size_t got = readFile(readPosition + done - memoryBytes, buffer + done, count - done);
        if (got == 0)
            raise(IOException("the spill file ended early"), __FILE__, __LINE__);
        done += got;
    }
    readPosition += done;
    return done;
}

size_t SpillStream::readFile(uint64_t offset, uint8_t* buffer, size_t count)
{
    Stream& spill = *file.getStream();
    spill.seek(static_cast<int64_t>(offset), SeekBegin);
    fileAtEnd = false;
    return spill.readBytes(buffer, count);
}

void SpillStream::copyTo(Stream& target, uint64_t offset, uint64_t count)
{
    if (offset > size() || count > size() - offset)
        raise(InvalidArgumentException("a copy past the end of a spill stream"), __FILE__, __LINE__);
    if (offset < memoryBytes) {
        const size_t fromMemory = static_cast<size_t>(std::min<uint64_t>(count, memoryBytes - offset));
        forMemoryRange(offset, fromMemory,
                       [&target](const uint8_t* bytes, size_t length) { target.writeBytes(bytes, length); });
        offset += fromMemory;
        count -= fromMemory;
    }
    if (count == 0)
        return;
    std::vector<uint8_t> block(static_cast<size_t>(std::min<uint64_t>(count, copyBlock)));
    for (uint64_t at = offset - memoryBytes; count > 0;) {
        const size_t got = readFile(at, block.data(), static_cast<size_t>(std::min<uint64_t>(count, block.size())));
        if (got == 0)
            raise(IOException("the spill file ended early"), __FILE__, __LINE__);
        target.writeBytes(block.data(), got);
        at += got;
        count -= got;
    }
}

} // namespace Core::IO
