#pragma once

#include "core/Object.h"

namespace Drawing {

// A three-dimensional scene embedded in a document. It carries nothing that the output devices
// of this library can draw; they refuse it.
class Object3D : public Core::Object {};

} // namespace Drawing
