#pragma once
// The root of a UI tree: laid out for a reference size and scaled to the
// window, keeping the aspect (the smaller of the two ratios), so nothing of
// the reference layout leaves the screen and corner anchors stay in corners.
// Canvases with a higher sort_order draw on top and are hit first.
#include "platform/scene/Component.h"

namespace engine {

class Canvas : public Component {
public:
    int sort_order = 0;
    float reference_width = 1280;
    float reference_height = 720;
};

}  // namespace engine
