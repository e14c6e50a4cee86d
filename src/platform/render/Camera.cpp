/*
 * Registers the camera's settings and derives its left-handed matrices: the view from the object's
 * pose, the projection from the lens fields and the caller's aspect ratio.
 */
#include "platform/render/Camera.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(Camera) {
    t.field("fov", &Camera::fov);
    t.field("near_clip", &Camera::near_clip);
    t.field("far_clip", &Camera::far_clip);
    t.field("depth", &Camera::depth);
    t.field("clear_skybox", &Camera::clear_skybox);
    t.field("background", &Camera::background);
    t.field("clear_color", &Camera::clear_color);
}

Mat4 Camera::view_matrix() const {
    Vec3 eye = object().position();
    Quat r = object().rotation();
    return glm::lookAtLH(eye, eye + r * kForward, r * kUp);
}

Mat4 Camera::projection_matrix(float aspect) const {
    // An aspect of zero or less falls back to 1. The NO variant maps depth to -1..1, OpenGL's
    // default clip range.
    return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0 ? aspect : 1.0f, near_clip, far_clip);
}

}  // namespace engine
