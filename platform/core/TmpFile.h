#pragma once

#include "core/Object.h"
#include "core/String.h"

namespace Core::IO {

// A temporary file of this process: created with mkstemp (mode 0600) under $TMPDIR or /tmp,
// removed when the object goes.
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

private:
    void removeFile() noexcept;

    String fileName;
};

} // namespace Core::IO
