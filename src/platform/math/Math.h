#pragma once
// Engine math: vectors, quaternions and colours. The world is left-handed like
// most game editors: +X right, +Y up, +Z forward; positive yaw turns right.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

// Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw).
Quat euler_to_quat(Vec3 degrees);
// Inverse of euler_to_quat; each angle in [0, 360).
Vec3 quat_to_euler(Quat q);
Quat angle_axis(float degrees, Vec3 axis);
// Rotation whose forward (+Z) points along dir, with up as close to up as possible.
Quat look_rotation(Vec3 dir, Vec3 up = kUp);
bool is_finite(Vec3 v);
bool is_finite(Quat q);

}  // namespace engine
