/*
 * Moves text that outgrows the stack buffer into a string, copying the buffer once.
 */
#include "syntax/PSLine.h"

namespace Drawing::PS {

char* PSLine::reserveOnHeap(size_t count)
{
    if (overflow.empty())
        overflow.assign(buffer, size);
    const size_t at = overflow.size();
    overflow.resize(at + count);
    return overflow.data() + at;
}

} // namespace Drawing::PS
