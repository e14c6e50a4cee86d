// The game's tractors as the engine's vehicle presets 0..n-1, one per row of
// the content table (a VehicleController's `preset` picks one at wake),
// handed over when the game's code is loaded: heavier ones pull harder and go
// faster.
#include <vector>

#include "content/Content.h"
#include "platform/vehicle/VehiclePresets.h"

namespace vehicles {

namespace {
std::vector<engine::vehicle::VehiclePreset> presets_from_table() {
    std::vector<engine::vehicle::VehiclePreset> out;
    for (int k = 0; k < content::tractor_count(); ++k) {
        const content::Tractor& row = *content::tractor(k);
        out.push_back({row.mass, row.engine_torque, row.max_speed_kmh});
    }
    return out;
}

// Kept for the whole run: the engine holds a pointer into it.
const std::vector<engine::vehicle::VehiclePreset> kPresets = presets_from_table();

[[maybe_unused]] const bool registered =
    (engine::vehicle::set_vehicle_presets(kPresets.data(), static_cast<int>(kPresets.size())), true);
}  // namespace

}  // namespace vehicles
