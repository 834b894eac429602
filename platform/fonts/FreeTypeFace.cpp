/*
 * Opens one FreeType face in place on a shared byte array: the library first, then the face from
 * memory, then a metrics file when one is named; failure of the first two steps raises.
 */
#include "fonts/FreeTypeFace.h"

#include "core/Exception.h"

#include <string>

namespace Drawing::Fonts {

FreeTypeFace::FreeTypeFace(FontBytes fontBytes, int faceIndex, const std::string& metricsFile)
    : bytes(std::move(fontBytes))
{
    FT_Library newLibrary = nullptr;
    if (FT_Init_FreeType(&newLibrary) != 0)
        Core::raise(Core::InvalidArgumentException("FreeType could not start"), __FILE__, __LINE__);
    library.reset(newLibrary);

    // FreeType does not copy this memory, so bytes has to outlive the face. Members are destroyed
    // in reverse order of declaration: face, then library, then bytes.
    FT_Face newFace = nullptr;
    const FT_Error error =
        FT_New_Memory_Face(library.get(), bytes->ptr(), static_cast<FT_Long>(bytes->size()), faceIndex, &newFace);
    if (error != 0)
        Core::raise(Core::InvalidArgumentException(Core::String("FreeType cannot read the font (error ")
                                                   + Core::String(std::to_string(error)) + ")"),
                    __FILE__, __LINE__);
    face.reset(newFace);
    // A Type 1 font keeps its kerning in the metrics file; without it the font just has none.
    if (!metricsFile.empty())
        FT_Attach_File(face.get(), metricsFile.c_str());
}

} // namespace Drawing::Fonts
