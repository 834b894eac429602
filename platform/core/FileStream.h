#pragma once

#include "core/Stream.h"
#include "core/String.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Core::IO {

// Sole owner of an open file descriptor: closes it when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) noexcept : descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    ~FileDescriptor();

    int get() const noexcept { return descriptor; }

private:
    int descriptor;
};

// A buffered stream on a file. Writes are collected and handed to the file in large blocks;
// errors of the file system raise IOException.
class FileStream : public Stream {
public:
    // Opens `path` for reading and/or writing; `truncate` empties an existing file, and a file
    // opened for writing is created (mode 0600) when missing.
    FileStream(const String& path, bool canRead, bool canWrite, bool truncate);
    // A stream on a file already open for reading and writing; `name` only names the file in
    // error messages.
    FileStream(FileDescriptor descriptor, const String& name);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    int64_t length() override;
    int64_t seek(int64_t position, SeekOrigin origin) override;
    size_t readBytes(uint8_t* buffer, size_t count) override;
    void writeBytes(const uint8_t* data, size_t count) override;
    void flush() override;
    // Asks the file system to set room aside for the file to grow to `bytes`, its length left as
    // it is: writes into room set aside skip most of the file system's work for each page they
    // fill. Only advice: where the file system has no such call, or no room, the writes go on as
    // usual and report what fails.
    void reserve(uint64_t bytes) noexcept;

private:
    void writeThrough(const uint8_t* data, size_t count);

    FileDescriptor descriptor;
    std::string path;
    std::vector<uint8_t> pending;
};

} // namespace Core::IO
