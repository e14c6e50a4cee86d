/*
 * Registers the game's tractor table with the engine during static initialisation.
 */
#include "vehicles/TractorPresets.h"

#include "platform/vehicle/VehiclePresets.h"

namespace vehicles {

namespace {
constexpr engine::vehicle::VehiclePreset kPresets[kTractorPresetCount] = {
    {3500.0f, 3000.0f, 28.0f},
    {4200.0f, 3700.0f, 34.0f},
    {5000.0f, 4500.0f, 40.0f},
};

// The comma supplies a value, since set_vehicle_presets returns none.
[[maybe_unused]] const bool registered =
    (engine::vehicle::set_vehicle_presets(kPresets, kTractorPresetCount), true);
}  // namespace

}  // namespace vehicles
