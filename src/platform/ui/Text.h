#pragma once
// A text label.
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
};

}  // namespace engine
