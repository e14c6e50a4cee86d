/*
 * Smooths the strain over time and turns the result into a warning level that depends on the level
 * before it.
 */
#include "missions/LoadCue.h"

#include <cmath>

namespace {
constexpr float kSmoothSeconds = 0.2f;
constexpr float kAmber = 0.7f, kRed = 0.9f, kClear = 0.6f;
}  // namespace

void LoadCue::update(float strain, float dt) {
    if (!std::isfinite(strain) || strain < 0) strain = 0;
    // The exponential makes the smoothing independent of the frame rate: a steady strain is about
    // 63% reached after 0.2 s, in however many frames. A zero dt changes nothing.
    if (dt > 0) smoothed_ += (strain - smoothed_) * (1.0f - std::exp(-dt / kSmoothSeconds));
    // From 0.6 to 0.7 the old level decides: at 0.65 Clear stays Clear, Amber stays Amber and Red
    // steps down to Amber.
    if (smoothed_ > kRed)
        level_ = Level::Red;
    else if (smoothed_ > kAmber)
        level_ = Level::Amber;
    else if (smoothed_ < kClear)
        level_ = Level::Clear;
    else if (level_ == Level::Red)
        level_ = Level::Amber;
}
