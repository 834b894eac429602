/*
 * Writes a pattern cell as a named procedure that builds its pattern dictionary when run. The
 * definition and getPatternName() both take the name from patternNameOf(), so they agree for equal
 * keys.
 */
#include "document/PSPatternBrush.h"

#include "document/PSProcedureBody.h"
#include "syntax/PSLine.h"
#include "syntax/PSSyntax.h"

namespace Drawing::PS {

namespace {

// "pop userdict begin" and "end" around the cell's script.
constexpr size_t paintProcOwnElements = 4;

} // namespace

PSPatternBrush::~PSPatternBrush() = default;

Core::String PSPatternBrush::getPatternName()
{
    return patternNameOf(getHashKey());
}

Core::String PSPatternBrush::patternNameOf(const Core::String& key)
{
    return Core::String("tile_") + PSSyntax::escapeName(key);
}

void PSPatternBrush::writePattern(Core::IO::Stream& stream, const Core::String& key, const std::string& body) const
{
    PSLine head;
    head.character('/').text(patternNameOf(key).toUTF8()).text("\n{\r\n");
    // Steps equal to the box's width and height make neighbouring tiles meet without gap or
    // overlap.
    head.text("<< /PatternType 1\n/PaintType 1\n/TilingType 1\n/BBox [0 0 ").shortest(getWidth()).character(' ');
    head.shortest(getHeight()).text("]\n/XStep ").shortest(getWidth()).text("\n/YStep ").shortest(getHeight());
    head.text("\n/PaintProc\n{ pop userdict begin\n");
    head.writeTo(stream);
    // With the four elements around it, a body of up to 65,531 elements is written whole; a longer
    // one is cut into pieces.
    PSProcedureBody::write(stream, body, paintProcOwnElements);
    PSLine end;
    end.text("end\n} bind \n>> } def\r\n");
    end.writeTo(stream);
}

} // namespace Drawing::PS
