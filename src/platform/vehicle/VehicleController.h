#pragma once
// The vehicle package's controller: engine torque, brakes, top speed.
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/vehicle/SteeringFilter.h"

namespace engine {

namespace vehicle {
class VehicleRig;
}

class VehicleController : public Component {
public:
    VehicleController();
    ~VehicleController() override;

    float engine_torque = 3000.0f;  // the game may write it (level tuning)
    // Braking, as a deceleration in g of the tractor and what it tows: the
    // brake (Space) at full, and the reverse pedal (Down while rolling
    // forward), which builds up over brake_build_seconds. Letting go of the
    // throttle at top speed rolls to a stop in about coast_metres (the
    // engine's braking and the rolling resistance).
    float hard_brake_g = 0.8f;
    float pedal_brake_g = 0.35f;
    float brake_build_seconds = 0.4f;
    float coast_metres = 37.0f;
    // The most the driven wheels push, in g of the tractor and what it tows.
    float drive_grip_g = 0.35f;
    float max_speed_kmh = 30.0f;
    float max_steer_degrees = vehicle::SteeringLimits{}.full_degrees;
    bool player = true;  // takes the player's input when active
    // 0 and up picks one of the game's vehicle presets at wake (mass, torque,
    // top speed; VehiclePresets.h); -1 keeps the fields as the scene set them.
    int preset = -1;
    float reverse_speed_kmh = 10.0f;
    float gear_ratio = 2.0f;  // torque at the wheels per unit of engine torque (a tractor's low gearing)
    // Steering feel: seconds from the centre to full lock and back, and the
    // angle left at speed (max_steer_degrees at a standstill, falling to
    // fast_steer_degrees at fast_steer_kmh).
    float steer_lock_seconds = vehicle::SteeringLimits{}.lock_seconds;
    float steer_return_seconds = vehicle::SteeringLimits{}.return_seconds;
    float fast_steer_degrees = vehicle::SteeringLimits{}.fast_degrees;
    float fast_steer_kmh = vehicle::SteeringLimits{}.fast_kmh;
    float wheel_friction = 1.2f;
    float suspension_stiffness = 30.0f;  // per unit of mass: wheels sink g / (4 x stiffness) at rest
    float roll_influence = 0.1f;         // below 1 the body leans less in turns
    // The two steering wheels sit on one axle that swings on a pin in its
    // middle, as a tractor's front axle does (PivotAxleVehicle.h), swinging
    // up to pivot_stop_degrees each way before its stops.
    bool pivot_front_axle = false;
    float pivot_stop_degrees = 3.0f;

    // Forward speed, negative when reversing, as of the last physics step.
    float speed_kmh() const;
    // The throttle, steering and brake this vehicle acted on in the last physics step.
    float throttle() const { return throttle_; }
    float steering() const { return steering_; }
    float braking() const { return braking_; }

    // The Bullet vehicle behind it, for platform tools (null until the first physics step).
    vehicle::VehicleRig* rig() const { return rig_.get(); }

    void wake() override;
    void on_disable() override;
    void fixed_step() override;
    // Gives the player's throttle and revolutions (from its speed) to its
    // engine sound (a child's AudioSource playing "engine").
    void frame() override;

protected:
    friend class vehicle::VehicleRig;
    std::unique_ptr<vehicle::VehicleRig> rig_;
    float speed_kmh_ = 0;
    float throttle_ = 0, steering_ = 0, braking_ = 0;
    float pedal_seconds_ = 0;  // how long the reverse pedal has been braking
    vehicle::SteeringFilter steer_filter_;
    Ref<AudioSource> engine_sound_;
};

}  // namespace engine
