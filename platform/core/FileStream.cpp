/*
 * Collects writes in `pending` and passes them to the descriptor in blocks, while reads, seeks and
 * length queries go to the kernel directly. Those operations flush first, because the kernel's
 * file offset and size know nothing of bytes still in `pending`. System calls that fail end in
 * `fail`, except in the destructor and in `reserve`, which stay silent.
 */
#include "core/FileStream.h"

#include "core/Exception.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace Core::IO {

namespace {

constexpr size_t bufferSize = 64 * 1024;

// Reads errno, so it must follow the failed system call before anything else can overwrite it.
[[noreturn]] void fail(const char* operation, const std::string& path)
{
    raise(IOException(String(operation) + String(" failed for ") + String(path) + String(": ")
                      + String(std::strerror(errno))),
          __FILE__, __LINE__);
}

FileDescriptor openFile(const std::string& path, bool canRead, bool canWrite, bool truncate)
{
    int flags = O_CLOEXEC;
    if (canRead && canWrite)
        flags |= O_RDWR | O_CREAT;
    else if (canWrite)
        flags |= O_WRONLY | O_CREAT;
    else
        flags |= O_RDONLY;
    // `truncate` has no effect on a stream opened only for reading.
    if (canWrite && truncate)
        flags |= O_TRUNC;
    const int descriptor = ::open(path.c_str(), flags, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
        fail("open", path);
    return FileDescriptor(descriptor);
}

} // namespace

FileStream::FileStream(const String& fileName, bool canRead, bool canWrite, bool truncate)
    : FileStream(openFile(fileName.toUTF8(), canRead, canWrite, truncate), fileName)
{}

// The descriptor moves into its member first, so it is closed even if a later step of construction
// throws.
FileStream::FileStream(FileDescriptor descriptor, const String& name)
    : descriptor(std::move(descriptor)), path(name.toUTF8())
{
    pending.reserve(bufferSize);
}

FileDescriptor::~FileDescriptor()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

FileStream::~FileStream()
{
    // A destructor cannot report: callers that need to know call flush first.
    if (!pending.empty()) {
        // The members outlive this body, so the descriptor is still open here.
        const uint8_t* p = pending.data();
        size_t left = pending.size();
        while (left > 0) {
            const ssize_t written = ::write(descriptor.get(), p, left);
            if (written <= 0 && errno != EINTR)
                break;
            if (written > 0)
                p += written, left -= static_cast<size_t>(written);
        }
    }
}

void FileStream::writeThrough(const uint8_t* data, size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(descriptor.get(), data, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("write", path);
        }
        // A write may take only part of the block: if 60000 of 100000 bytes go out, the loop
        // continues with the remaining 40000.
        data += written;
        count -= static_cast<size_t>(written);
    }
}

void FileStream::reserve(uint64_t bytes) noexcept
{
#ifdef FALLOC_FL_KEEP_SIZE
    // A larger size would not survive the cast to off_t. The result is dropped because the
    // reservation is only a hint.
    if (bytes <= static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
        static_cast<void>(::fallocate(descriptor.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes)));
#else
    static_cast<void>(bytes);
#endif
}

void FileStream::flush()
{
    if (pending.empty())
        return;
    // Clear first: a failed write must not be retried by the destructor.
    std::vector<uint8_t> bytes;
    bytes.swap(pending);
    // The swap left `pending` without capacity.
    pending.reserve(bufferSize);
    writeThrough(bytes.data(), bytes.size());
}

void FileStream::writeBytes(const uint8_t* data, size_t count)
{
    // With 60000 bytes pending, 5000 more still fit into 65536; 6000 more would not, so the old
    // bytes are flushed and the new ones start the next block.
    if (pending.size() + count <= bufferSize) {
        pending.insert(pending.end(), data, data + count);
        return;
    }
    flush();
    // Data of a full block or more skips the copy into `pending`; the flush above keeps it behind
    // earlier bytes.
    if (count >= bufferSize)
        writeThrough(data, count);
    else
        pending.insert(pending.end(), data, data + count);
}

// May return fewer bytes than asked for; for a nonzero `count`, 0 means the end of the file.
size_t FileStream::readBytes(uint8_t* buffer, size_t count)
{
    flush();
    for (;;) {
        const ssize_t got = ::read(descriptor.get(), buffer, count);
        if (got >= 0)
            return static_cast<size_t>(got);
        if (errno != EINTR)
            fail("read", path);
    }
}

int64_t FileStream::seek(int64_t position, SeekOrigin origin)
{
    // Pending bytes belong at the old offset, and SEEK_CUR must count them.
    flush();
    const int whence = origin == SeekBegin ? SEEK_SET : origin == SeekCurrent ? SEEK_CUR : SEEK_END;
    const off_t result = ::lseek(descriptor.get(), static_cast<off_t>(position), whence);
    if (result < 0)
        fail("seek", path);
    return result;
}

int64_t FileStream::length()
{
    flush();
    struct stat info {};
    if (::fstat(descriptor.get(), &info) != 0)
        fail("stat", path);
    return info.st_size;
}

} // namespace Core::IO
