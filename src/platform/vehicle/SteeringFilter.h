#pragma once
// Turns a steering input (-1..1, from keys, buttons, the on-screen wheel, tilt,
// a gamepad or the bot) into the front wheels' angle: the wheels swing to full
// lock over `lock_seconds`, come back faster when the input lets go, and the
// reachable angle falls with speed so a tap at road speed is a gentle turn.
namespace engine::vehicle {

struct SteeringLimits {
    float full_degrees = 35.0f;  // at a standstill
    float fast_degrees = 20.0f;  // from `fast_kmh` up
    float fast_kmh = 30.0f;
    float lock_seconds = 0.5f;     // centre to full lock
    float return_seconds = 0.35f;  // full lock back to the centre
};

class SteeringFilter {
public:
    // The largest angle the wheels reach at this speed (either direction).
    static float max_angle(const SteeringLimits& l, float speed_kmh);
    // Moves the angle one step of `dt` seconds toward what `input` asks; returns it.
    float step(const SteeringLimits& l, float input, float speed_kmh, float dt);
    float angle() const { return angle_; }
    void reset() { angle_ = 0; }

private:
    float angle_ = 0;  // degrees, positive to the right
};

// A tilt reading with the dead zone around level taken out, rescaled so a
// full tilt still reaches full input.
float tilt_steer(float raw);
constexpr float kTiltDeadZone = 0.12f;

}  // namespace engine::vehicle
