#pragma once

#include "core/FileStream.h"
#include "core/Object.h"
#include "core/SmartPtr.h"
#include "core/Stream.h"
#include "core/String.h"

namespace Core::IO {

// A temporary file of this process: created with mkstemp (mode 0600) under $TMPDIR or /tmp,
// removed when the object goes. It is read and written only through the descriptor that mkstemp
// gave: opening it again by name would open whatever file another process put there meanwhile.
class TmpFile : public Object {
public:
    TmpFile() = default;
    ~TmpFile() override;
    TmpFile(const TmpFile&) = delete;
    TmpFile& operator=(const TmpFile&) = delete;

    // Creates a new empty file whose name starts with `prefix`; path separators in the prefix
    // are replaced, so the file always lands in the temporary directory.
    void createNew(const String& prefix);
    const String& getFileName() const noexcept { return fileName; }
    // The read-write stream on the file made by the last createNew; empty before.
    const SmartPtr<FileStream>& getStream() const noexcept { return stream; }

private:
    void removeFile() noexcept;

    String fileName;
    SmartPtr<FileStream> stream;
};

} // namespace Core::IO
