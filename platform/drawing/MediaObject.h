#pragma once

#include "core/Object.h"

namespace Drawing {

// Sound or video embedded in a document. It carries nothing that the output devices of this
// library can draw; they refuse it.
class MediaObject : public Core::Object {};

} // namespace Drawing
