#include "fonts/PSFoFi.h"

#include <algorithm>

namespace Drawing::PS::PSFoFi {

void Output::add(const char* data, size_t length)
{
    const size_t from = text.size();
    text.append(data, length);
    // A "%" that ended the last piece may start such a line: it is looked at again.
    for (size_t at = std::max(start + 1, from > 0 ? from - 1 : 0); at + 1 < text.size(); ++at) {
        const bool lineStart = text[at - 1] == '\n' || text[at - 1] == '\r';
        if (lineStart && text[at] == '%' && (text[at + 1] == '%' || text[at + 1] == '!'))
            text.insert(at++, 1, ' ');
    }
}

} // namespace Drawing::PS::PSFoFi
