#pragma once
// The three tractors of the game: heavier ones pull harder and go faster.
namespace engine::vehicle {

struct TractorPreset {
    float mass;           // kg
    float engine_torque;  // N m of the engine; the wheels get it times the gear ratio
    float max_speed_kmh;
};

inline constexpr int kTractorPresetCount = 3;
// Null when the index is not a preset.
const TractorPreset* tractor_preset(int index);

}  // namespace engine::vehicle
