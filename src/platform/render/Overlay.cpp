/*
 * Keeps the overlay passes sorted by order as they are added, so drawing can simply walk the list.
 */
#include "platform/render/Overlay.h"

#include <algorithm>
#include <vector>

#include "platform/render/OverlayList.h"

namespace engine::render {

namespace {
int next_id = 1;
}

std::vector<OverlayPass>& overlay_passes() {
    static std::vector<OverlayPass> passes;
    return passes;
}

int add_overlay(int order, std::function<void(int width, int height)> draw) {
    auto& passes = overlay_passes();
    // Ids count up and are not reused, so an old id cannot remove a newer pass.
    int id = next_id++;
    OverlayPass p{id, order, std::move(draw)};
    // Stable: passes of the same order draw in the order they were added.
    auto at = std::upper_bound(passes.begin(), passes.end(), order,
                               [](int o, const OverlayPass& q) { return o < q.order; });
    passes.insert(at, std::move(p));
    return id;
}

void remove_overlay(int id) {
    // An id that is not in the list removes nothing.
    std::erase_if(overlay_passes(), [id](const OverlayPass& p) { return p.id == id; });
}

}  // namespace engine::render
