#include "platform/vehicle/VehiclePresets.h"

namespace engine::vehicle {

namespace {
// Set while the program's code is loaded, read-only afterwards.
const VehiclePreset* g_presets = nullptr;
int g_count = 0;
}  // namespace

void set_vehicle_presets(const VehiclePreset* presets, int count) {
    g_presets = presets;
    g_count = presets ? count : 0;
}

int vehicle_preset_count() { return g_count; }

const VehiclePreset* vehicle_preset(int index) {
    if (index < 0 || index >= g_count) return nullptr;
    return &g_presets[index];
}

}  // namespace engine::vehicle
