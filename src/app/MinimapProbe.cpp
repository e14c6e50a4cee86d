// The browser test's question about the driving HUD's map (the page's build
// only): how many points it shows. Like the engine's other answers to the
// test, it reads and changes nothing.
#include <emscripten.h>

#include "missions/Minimap.h"
#include "platform/scene/World.h"

// The dots on the shown map (the points still to reach), -1 while no map is
// shown.
extern "C" EMSCRIPTEN_KEEPALIVE int tractor_web_map_dots() {
    if (!engine::World::has_current()) return -1;
    for (Minimap* map : engine::World::current().active_components<Minimap>()) {
        const engine::Image* image = map->Map.get();
        if (image && image->object().active_in_hierarchy()) return int(map->dots().size());
    }
    return -1;
}
