#pragma once

#include "core/SmartPtr.h"
#include "core/Stream.h"
#include "core/String.h"
#include "core/TmpFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Core::IO {

// An append-only stream that reads back what it holds: the first `memoryCap` bytes stay in
// memory, the rest go to a temporary file made when first needed and removed with the stream
// (also when an exception unwinds it). Writes always append; seek and read move a read position
// of their own. What it holds goes to another stream in large blocks with copyTo.
class SpillStream : public Stream {
public:
    // Small enough that the peak memory of a long document stays where a short one has it.
    static constexpr size_t defaultMemoryCap = size_t{4} << 20;

    explicit SpillStream(size_t memoryCap = defaultMemoryCap) : memoryCap(memoryCap) {}
    SpillStream(const SpillStream&) = delete;
    SpillStream& operator=(const SpillStream&) = delete;

    int64_t length() override { return static_cast<int64_t>(size()); }
    int64_t seek(int64_t position, SeekOrigin origin) override;
    size_t readBytes(uint8_t* buffer, size_t count) override;
    void writeBytes(const uint8_t* data, size_t count) override;

    uint64_t size() const noexcept { return memoryBytes + fileBytes; }
    // Writes bytes [offset, offset + count) to `target`; a range past the end raises
    // InvalidArgumentException before anything is written.
    void copyTo(Stream& target, uint64_t offset, uint64_t count);
    void copyTo(Stream& target) { copyTo(target, 0, size()); }
    // The temporary file's name; empty while everything fits in memory.
    const String& spillFileName() const noexcept { return file.getFileName(); }

private:
    struct FreeBlock {
        void operator()(uint8_t* block) const noexcept { std::free(block); }
    };
    using Block = std::unique_ptr<uint8_t[], FreeBlock>;

    // Appends what fits below the cap; returns the count taken.
    size_t appendToMemory(const uint8_t* data, size_t count);
    // Hands `count` bytes at `offset` of the memory part to `sink(pointer, length)`, block by block.
    template <class Sink>
    void forMemoryRange(uint64_t offset, size_t count, Sink&& sink) const;
    // Reads up to `count` bytes at `offset` of the file part.
    size_t readFile(uint64_t offset, uint8_t* buffer, size_t count);

    size_t memoryCap;
    // Blocks never moved once written: growing costs no copy, and a block of the largest size is
    // the unit the kernel can back with one large page.
    std::vector<Block> blocks;
    uint64_t memoryBytes = 0;
    TmpFile file;
    uint64_t fileBytes = 0;
    // How far the file's room is set aside.
    uint64_t fileReserved = 0;
    // Where the file's descriptor stands: reads move it away from the end that appends need.
    bool fileAtEnd = true;
    uint64_t readPosition = 0;
};

} // namespace Core::IO
