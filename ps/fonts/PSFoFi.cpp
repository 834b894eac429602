#include "fonts/PSFoFi.h"

#include <algorithm>

namespace Drawing::PS::PSFoFi {

void Output::add(const char* data, size_t length)
{
    const size_t from = text.size();
    text.append(data, length);
    // From line end to line end (most of what converters write is long hex lines); a "%" that
    // ended the last piece may start such a line, so the search starts before it.
    for (size_t end = text.find_first_of("\r\n", std::max(start, from > 1 ? from - 2 : 0));
         end != std::string::npos && end + 2 < text.size(); end = text.find_first_of("\r\n", end + 1)) {
        const size_t at = end + 1;
        if (text[at] == '%' && (text[at + 1] == '%' || text[at + 1] == '!'))
            text.insert(at, 1, ' ');
    }
}

} // namespace Drawing::PS::PSFoFi
