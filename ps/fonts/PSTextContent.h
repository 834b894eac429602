#pragma once

#include "core/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Drawing::PS {

// One glyph of a shaped run, in user space (y up, as the font's): drawn `xOffset`, `yOffset` from
// the pen, which then moves on by `penMove` when `movesPen`.
struct PSShapedGlyph {
    // The two-byte code as string literal text, without the parentheses.
    std::string code;
    float xOffset = 0;
    float yOffset = 0;
    bool movesPen = false;
    float penMove = 0;

    bool hasOffset() const noexcept { return xOffset != 0 || yOffset != 0; }
};

// What a font resource makes of one script run for text output.
struct PSTextContent : public Core::Object {
    enum Kind : uint8_t {
        // Code strings that join into one PostScript string or, with kerning, one array.
        CodeStrings = 0,
        // Ready PostScript command lines of a shaped run.
        Commands = 1,
    };

    uint8_t kind = CodeStrings;
    // Commands only: the glyphs the command lines draw, in the same order, for text output to
    // paint otherwise than the command lines do.
    std::vector<PSShapedGlyph> shaped;
    // How far showing code strings moves the pen, in user space: the glyphs' advances and the
    // adjustment numbers between them. Text output moves past a finished block by this much.
    float advance = 0;

    // One piece per glyph drawn, in drawing order (PostScript text, ASCII only). The pieces stand
    // one after another in a single buffer, so that a glyph costs no string of its own.
    size_t pieceCount() const noexcept { return pieceEnds.size(); }
    std::string_view piece(size_t index) const noexcept
    {
        const size_t begin = pieceBegin(index);
        return allPieces().substr(begin, pieceEnd(index) - begin);
    }
    // Where piece `index` starts and ends in allPieces().
    size_t pieceBegin(size_t index) const noexcept { return index == 0 ? 0 : pieceEnds[index - 1]; }
    size_t pieceEnd(size_t index) const noexcept { return pieceEnds[index]; }
    // Every piece, one after another.
    std::string_view allPieces() const noexcept { return std::string_view(storage.data(), used); }

    // Writing: room for `count` characters after the pieces so far, written straight into the
    // buffer; endPiece(end) ends the next piece at `end`, inside that room.
    char* pieceRoom(size_t count)
    {
        if (storage.size() - used < count)
            growPieces(count);
        return storage.data() + used;
    }
    void endPiece(const char* end)
    {
        used = static_cast<size_t>(end - storage.data());
        pieceEnds.push_back(used);
    }
    void addPiece(std::string_view piece);
    void reservePieces(size_t count, size_t characters)
    {
        pieceEnds.reserve(count);
        pieceRoom(characters);
    }
    // The pieces in the opposite order.
    void reversePieces();

private:
    // Out of line, so that pieceRoom stays small enough to inline into the per-glyph loop.
    void growPieces(size_t count);

    // The pieces' characters are the first `used` ones; the rest is room to write into.
    std::string storage;
    size_t used = 0;
    std::vector<size_t> pieceEnds;
};

} // namespace Drawing::PS
