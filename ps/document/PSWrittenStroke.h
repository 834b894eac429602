#pragma once

#include "core/String.h"
#include "drawing/Stroke.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Drawing::PS {

// The stroke parameters that each open save level of a script holds, for output that writes a
// parameter only when it changes. A level starts with what the level around it holds; the
// outermost holds nothing written, which is what the script inherits.
class PSWrittenStroke {
public:
    // The lines that bring the innermost level to `stroke` (the forms of PSStrokeParameters, each
    // ended by CR LF), recorded as held there. Dashes that are all 0 are a solid line: "[] 0 d"
    // when the level holds a dash pattern, nothing when it holds none. A triangular cap writes
    // no cap: its caller makes sure that the level holds none (holdsCap), so that the inherited
    // one stays, as in the framed output.
    std::string_view textFor(const Stroke& stroke);

    // Whether the innermost level holds any parameter, or a cap, that the script wrote.
    bool holdsAny() const;
    bool holdsCap() const { return levels.back().cap.has_value(); }

    void save() { levels.push_back(levels.back()); }
    void restore();
    // Back to one level that holds nothing: the start of a page.
    void reset() { levels.assign(1, Held{}); }

private:
    struct Dash {
        Core::Vector<float> lengths;
        float offset = 0;
        friend bool operator==(const Dash&, const Dash&) = default;
    };
    struct Held {
        std::optional<float> width;
        // An empty pattern stands for "[] 0 d" written.
        std::optional<Dash> dash;
        std::optional<int> cap;
        std::optional<int> join;
        std::optional<float> miterLimit;
    };

    std::vector<Held> levels = std::vector<Held>(1);
    std::string text;
};

} // namespace Drawing::PS
