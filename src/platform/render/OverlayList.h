#pragma once
// The registered overlay passes, in drawing order.
#include <functional>
#include <vector>

namespace engine::render {

struct OverlayPass {
    int id;
    int order;
    std::function<void(int, int)> draw;
};

std::vector<OverlayPass>& overlay_passes();

}  // namespace engine::render
