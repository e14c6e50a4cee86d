#pragma once
// The three tractors of the game: heavier ones pull harder and go faster.
// They are the engine's vehicle presets 0..2 (a VehicleController's `preset`
// picks one at wake), handed over when the game's code is loaded.
namespace vehicles {

inline constexpr int kTractorPresetCount = 3;

}  // namespace vehicles
