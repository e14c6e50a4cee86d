#pragma once
// Tunings that a VehicleController's `preset` field picks at wake. The game
// hands over its table once, as its code is loaded (the way components
// register), so the engine knows no vehicle of the game.
namespace engine::vehicle {

struct VehiclePreset {
    float mass;           // kg
    float engine_torque;  // N m of the engine; the wheels get it times the gear ratio
    float max_speed_kmh;
};

// `presets` must outlive every vehicle (a table of constants).
void set_vehicle_presets(const VehiclePreset* presets, int count);
int vehicle_preset_count();
// Null when the index is not a preset.
const VehiclePreset* vehicle_preset(int index);

}  // namespace engine::vehicle
