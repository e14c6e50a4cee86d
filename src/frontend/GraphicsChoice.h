#pragma once
// The player's graphics level, kept under the settings key "Graphics" (0 low,
// 1 medium, 2 high). Until the player picks one, the machine's default is
// used and nothing is stored.
#include "platform/render/Graphics.h"

namespace GraphicsChoice {

// Hands the stored level (or the machine's default) to the renderer. A stored
// value out of range is reported once and the default is used.
void apply();
// The next level after the current one (LOW, MEDIUM, HIGH, LOW ...), stored
// and applied.
engine::render::Graphics cycle();

}  // namespace GraphicsChoice
