#pragma once
// The renderer's side of Draw2D and the overlay passes.
namespace engine::render::draw2d_backend {

bool init();
void shutdown();
// Runs every overlay pass in order, flushing the 2D batch after each.
void run_overlays(int width, int height);

}  // namespace engine::render::draw2d_backend
