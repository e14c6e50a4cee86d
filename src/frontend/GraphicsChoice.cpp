/*
 * Keeps the renderer and the saved setting in step: apply carries the stored level to the
 * renderer, while cycle steps on from the renderer's level and writes both.
 */
#include "frontend/GraphicsChoice.h"

#include "platform/log/Log.h"
#include "progress/SavedProgress.h"

namespace GraphicsChoice {

using engine::render::Graphics;

void apply() {
    Graphics g = engine::render::machine_graphics();
    if (SavedProgress::has_graphics()) {
        const int stored = SavedProgress::graphics();
        if (!engine::render::graphics_from_int(stored, g)) {
            // The failed call had g as its output, so the default is fetched again.
            g = engine::render::machine_graphics();
            engine::log::error("settings: \"Graphics\" holds " + std::to_string(stored) +
                               ", not 0, 1 or 2; the machine's default " + engine::render::graphics_name(g) +
                               " is used");
        }
    }
    engine::render::set_graphics(g);
}

Graphics cycle() {
    // The remainder wraps the last level to the first: (2 + 1) % 3 = 0.
    const Graphics next = Graphics((int(engine::render::graphics()) + 1) % 3);
    SavedProgress::set_graphics(int(next));
    engine::render::set_graphics(next);
    return next;
}

}  // namespace GraphicsChoice
