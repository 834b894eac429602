#pragma once

#include "core/String.h"
#include "drawing/Image.h"

namespace Drawing::PS {

// The name an image resource is registered and written under: the escaped Base64 text of the
// MD5 digest of the image's identifier followed by "_" and the drawing call's index. Equal
// identifiers and indexes share one resource.
namespace PSImageKey {

Core::String of(const Image& image, int index);

} // namespace PSImageKey

} // namespace Drawing::PS
