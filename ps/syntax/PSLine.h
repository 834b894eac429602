#pragma once

#include "core/NumberFormat.h"
#include "core/Stream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Drawing::PS {

// Builds one piece of PostScript text in a stack buffer, with the number forms the page script
// uses, and hands it to a stream in a single write. This is the hot path of vector output: no
// allocation for ordinary lines, no locale, no format string to parse.
class PSLine {
public:
    PSLine() = default;
    PSLine(const PSLine&) = delete;
    PSLine& operator=(const PSLine&) = delete;

    PSLine& text(std::string_view piece)
    {
        char* at = reserve(piece.size());
        std::char_traits<char>::copy(at, piece.data(), piece.size());
        return *this;
    }
    PSLine& character(char c)
    {
        *reserve(1) = c;
        return *this;
    }
    // The std::string spelling of character(), so that the writers of PSSyntax.h fill either.
    void push_back(char c) { character(c); }
    // "{N:0.###}"
    PSLine& fixed3(double value)
    {
        return number([value](char* at) { return Core::NumberFormat::fixed3(at, value); });
    }
    // "{N:0.###} {N:0.###}", a point: one check of the room for both numbers.
    PSLine& fixed3Pair(double x, double y)
    {
        return direct<2 * Core::NumberFormat::maxChars + 1>([x, y](char* at) {
            at = Core::NumberFormat::fixed3(at, x);
            *at++ = ' ';
            return Core::NumberFormat::fixed3(at, y);
        });
    }
    // Plain "{N}" of a float or double: the shortest text that reads back as the same value.
    PSLine& shortest(float value)
    {
        return number([value](char* at) { return Core::NumberFormat::shortest(at, value); });
    }
    PSLine& shortest(double value)
    {
        return number([value](char* at) { return Core::NumberFormat::shortest(at, value); });
    }
    PSLine& integer(int64_t value)
    {
        return number([value](char* at) { return Core::NumberFormat::integer(at, value); });
    }

    // What `write(char* at)` puts at `at`, up to `Room` characters (it returns the end), written
    // straight into the line when that much room is left, else aside and then copied. Writers
    // may store fixed-size blocks that reach past their text, as long as they stay within Room.
    template <size_t Room, class Write>
    PSLine& direct(Write write)
    {
        if (overflow.empty() && size + Room <= capacity) {
            size = static_cast<size_t>(write(buffer + size) - buffer);
            return *this;
        }
        char scratch[Room];
        return text(std::string_view(scratch, static_cast<size_t>(write(scratch) - scratch)));
    }

    std::string_view view() const noexcept { return overflow.empty() ? std::string_view(buffer, size) : overflow; }

    // One stream write: the text, then CR LF.
    void writeLineTo(Core::IO::Stream& stream)
    {
        text("\r\n");
        writeTo(stream);
    }
    // One stream write of the text as it is; nothing is written for an empty text.
    void writeTo(Core::IO::Stream& stream) const
    {
        const std::string_view bytes = view();
        if (!bytes.empty())
            stream.writeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }

private:
    // Holds a whole ellipse (13 points of plain numbers) or path of a few curves without the heap.
    static constexpr size_t capacity = 1024;

    // A number written straight into the line when the longest fits, else formatted aside.
    template <class Format>
    PSLine& number(Format format)
    {
        return direct<Core::NumberFormat::maxChars>(format);
    }

    // Room for `count` more characters.
    char* reserve(size_t count)
    {
        if (overflow.empty() && size + count <= capacity) {
            char* at = buffer + size;
            size += count;
            return at;
        }
        return reserveOnHeap(count);
    }
    // Long texts move to the heap once. Out of line, so that the common case above stays small
    // enough to inline into every writer.
    char* reserveOnHeap(size_t count);

    char buffer[capacity];
    size_t size = 0;
    std::string overflow;
};

} // namespace Drawing::PS
