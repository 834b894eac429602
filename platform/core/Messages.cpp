/*
 * Finds message texts by scanning a constant table. Placeholders such as {0} come back unfilled,
 * and the returned pointer stays valid for the whole run because it refers to a string literal.
 */
#include "core/Messages.h"

namespace Core::Messages {

namespace {

struct Entry {
    int number;
    const char* text;
};

constexpr Entry table[] = {
    {41000, "The page size changed without new printing options."},
    {41001, "The font program could not be read."},
    {41002, "The OpenType font has no \"CFF \" table."},
    {41003, "The font {0} may not be embedded; it is replaced by {1}."},
    {41004, "The image cannot be drawn: its colour space is not supported."},
    {41005, "The media position {0} is not an integer the printer accepts; it is left out."},
    {41006, "The jog value {0} is not an integer; it is left out."},
    {41007, "The subset of the font {0} could not be made; the whole font is embedded."},
};

} // namespace

const char* text(int number) noexcept
{
    // The first match wins, so a number entered twice would hide its later text.
    for (const Entry& entry : table) {
        if (entry.number == number)
            return entry.text;
    }
    return "";
}

} // namespace Core::Messages
