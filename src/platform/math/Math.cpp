/*
 * Converts between degrees, directions and quaternions. Euler angles are applied z first, then x,
 * then y; quat_to_euler reads them back from the matrix in that same order, each wrapped to 0 up
 * to but not including 360.
 */
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder such as -0.000001 rounds to exactly 360 once 360 is added.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Quat angle_axis(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat euler_to_quat(Vec3 d) {
    return angle_axis(d.y, kUp) * angle_axis(d.x, kRight) * angle_axis(d.z, kForward);
}

Vec3 quat_to_euler(Quat q) {
    q = glm::normalize(q);
    // Matrix of the rotation; for Y*X*Z: m[2][1] (row 1, column 2 in math terms) = -sin(x)
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // With x near 90 or -90 degrees, y and z turn about the same line, so the whole turn goes to
    // y.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat look_rotation(Vec3 dir, Vec3 up) {
    if (glm::length(dir) < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = glm::normalize(dir);
    Vec3 r = glm::cross(up, f);
    // dir is parallel to up; straight up then gives r = (1, 0, 0).
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, -1), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

bool is_finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool is_finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine
