#pragma once
// A text label, laid out in its object's UI rectangle; "\n" breaks lines.
// `size` is the font's pixel height in the canvas's reference units. Without
// a font the label uses "DejaVuSans-Bold". `shadow` draws a dark copy under
// the text for labels over the 3D view.
#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

struct Font;

class Text : public Component {
public:
    std::string text;
    std::shared_ptr<Font> font;
    float size = 32;
    Color color{1, 1, 1, 1};
    int align = 4;  // 0..8: top-left .. bottom-right, 4 = centre
    bool shadow = false;
};

}  // namespace engine
