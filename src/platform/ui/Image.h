#pragma once
// A panel or picture filling its object's UI rectangle: a colour, optionally
// a texture by name, rounded corners (radius in reference units) and a soft
// drop shadow. A raycast target blocks taps to what lies beneath it.
#include <memory>

#include "platform/assets/Material.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class Image : public Component {
public:
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;
    float radius = 12;
    bool shadow = false;
    bool raycast_target = true;
};

}  // namespace engine
