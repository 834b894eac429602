#pragma once

#include "core/Object.h"
#include "core/String.h"
#include "drawing/GradientBrush.h"

namespace Drawing::PS {

// A gradient fill registered by a document: the shading written once in the resource section
// under a process-wide unique name and selected by that name on the page.
class PSGradient : public Core::Object {
public:
    PSGradient(Core::String coords, int shadingType, Core::Vector<StopPoint> stops);

    const Core::String& getName() const noexcept { return name; }
    // Takes the next value of the process-wide gradient counter.
    void assignName();
    int getShadingType() const noexcept { return shadingType; }
    Core::Vector<StopPoint> getStopPoints() const { return stops; }
    // The shading's /Coords text.
    Core::String getCoords() const;

private:
    Core::String name;
    Core::String coords;
    int shadingType;
    Core::Vector<StopPoint> stops;
};

} // namespace Drawing::PS
