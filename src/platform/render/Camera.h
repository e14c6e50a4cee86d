#pragma once
// A camera: every active one draws each frame, lowest depth first, so
// switching camera objects on and off switches the view. The camera looks
// along its object's forward (+Z).
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    float fov = 60;  // vertical field of view, degrees
    float near_clip = 0.3f;
    float far_clip = 1000;
    float depth = 0;  // draw order among active cameras
    // Clear to the skybox of the render settings; otherwise to `background`.
    bool clear_skybox = true;
    Color background{0.19f, 0.30f, 0.47f, 1};
    // Cameras drawn after the first keep its colour and clear only depth when
    // this is false (picture-in-picture views).
    bool clear_color = true;

    Mat4 view_matrix() const;
    Mat4 projection_matrix(float aspect) const;
};

}  // namespace engine
