#pragma once

#include "DeviceBox.h"
#include "PopplerHeaders.h"

#include <array>
#include <span>

namespace Pdf2Ps {

// Device-space boxes that hold what an object may paint: generous rather than tight, since a
// box too small would let a compositing object be flattened over paint it lies on.

// The user-space rectangle's four corners under the CTM.
DeviceBox userRectangleBounds(const GfxState& state, double xMin, double yMin, double xMax, double yMax);
// User-space points under the CTM; empty for none.
DeviceBox userPointsBounds(const GfxState& state, std::span<const std::array<double, 2>> points);
// The path, widened by the line's reach when `stroked`.
DeviceBox pathBounds(const GfxState& state, const GfxPath& path, bool stroked);
// poppler's image space, the unit square.
DeviceBox unitSquareBounds(const GfxState& state);
// A glyph at the user-space origin in the current font: the font's box (a quarter em around the
// em square when it has none), widened by the line when the text is stroked.
DeviceBox glyphBounds(const GfxState& state, double x, double y);
// The clip's box within the page.
DeviceBox clipBounds(const GfxState& state);

} // namespace Pdf2Ps
