#pragma once

#include "core/String.h"
#include "drawing/Image.h"

namespace Drawing::PS {

// The name an image resource is registered and written under: the escaped Base64 text of the
// MD5 digest of the image's identifier followed by "_" and the drawing call's index. Equal
// identifiers and indexes share one resource.
namespace PSImageKey {

Core::String of(const Image& image, int index);
// The name for an image whose plain name (above) is taken by an image of another kind or size,
// which the resource could not draw (typecheck in image): the identifier and index followed by
// the kind and the size.
Core::String ofShape(const Image& image, int index, int kind, int width, int height);

} // namespace PSImageKey

} // namespace Drawing::PS
