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
    // The first `length` characters of `storage`. Up to `Block` of them are copied as one block of
    // that fixed size: a few register moves, where a copy of the piece's own length is a call.
    template <size_t Block, size_t Storage>
    PSLine& block(const char (&storage)[Storage], size_t length)
    {
        static_assert(Block <= Storage);
        if (length <= Block && overflow.empty() && size + Block <= capacity) {
            std::char_traits<char>::copy(buffer + size, storage, Block);
            size += length;
            return *this;
        }
        return text(std::string_view(storage, length));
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
        constexpr size_t room = Core::NumberFormat::maxChars;
        if (overflow.empty() && size + room <= capacity) {
            size = static_cast<size_t>(format(buffer + size) - buffer);
            return *this;
        }
        char scratch[room];
        return text(std::string_view(scratch, static_cast<size_t>(format(scratch) - scratch)));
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
