#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <memory>

namespace Drawing::Fonts {

// Owning handles for the C libraries underneath the font library: each frees its object with
// the library's own destroy function. Only the library's own sources include this header: the
// C libraries' include paths are private to the library target.
template <class T, auto Destroy>
struct HandleDeleter {
    void operator()(T* handle) const noexcept { Destroy(handle); }
};

using FreeTypeLibraryHandle = std::unique_ptr<FT_LibraryRec_, HandleDeleter<FT_LibraryRec_, FT_Done_FreeType>>;
using FreeTypeFaceHandle = std::unique_ptr<FT_FaceRec_, HandleDeleter<FT_FaceRec_, FT_Done_Face>>;
using HarfBuzzBlobHandle = std::unique_ptr<hb_blob_t, HandleDeleter<hb_blob_t, hb_blob_destroy>>;
using HarfBuzzFaceHandle = std::unique_ptr<hb_face_t, HandleDeleter<hb_face_t, hb_face_destroy>>;
using HarfBuzzFontHandle = std::unique_ptr<hb_font_t, HandleDeleter<hb_font_t, hb_font_destroy>>;
using HarfBuzzBufferHandle = std::unique_ptr<hb_buffer_t, HandleDeleter<hb_buffer_t, hb_buffer_destroy>>;
using FontConfigHandle = std::unique_ptr<FcConfig, HandleDeleter<FcConfig, FcConfigDestroy>>;
using FontConfigPatternHandle = std::unique_ptr<FcPattern, HandleDeleter<FcPattern, FcPatternDestroy>>;
using FontConfigFontSetHandle = std::unique_ptr<FcFontSet, HandleDeleter<FcFontSet, FcFontSetDestroy>>;
using FontConfigObjectSetHandle = std::unique_ptr<FcObjectSet, HandleDeleter<FcObjectSet, FcObjectSetDestroy>>;

} // namespace Drawing::Fonts
