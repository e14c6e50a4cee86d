#pragma once
// Game time: a global scale, the frame time, unscaled time and the fixed
// physics step (in game seconds, so physics follows the scale).
namespace engine::time {

double scale();
void set_scale(double s);
// Scaled seconds of this frame; inside fixed steps and contact reports, the fixed step.
double delta();
double unscaled_delta();
// Scaled and unscaled seconds since the engine started.
double game_time();
double real_time();
double fixed_delta();
void set_fixed_delta(double seconds);
long frame_count();
bool in_fixed_step();

}  // namespace engine::time
