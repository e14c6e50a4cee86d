/*
 * Keeps the tractor figures in a constant table and hands out pointers into it, which stay valid
 * until the program ends.
 */
#include "platform/vehicle/TractorPresets.h"

namespace engine::vehicle {

namespace {
constexpr TractorPreset kPresets[kTractorPresetCount] = {
    {3500.0f, 3000.0f, 28.0f},
    {4200.0f, 3700.0f, 34.0f},
    {5000.0f, 4500.0f, 40.0f},
};
}  // namespace

const TractorPreset* tractor_preset(int index) {
    if (index < 0 || index >= kTractorPresetCount) return nullptr;
    return &kPresets[index];
}

}  // namespace engine::vehicle
