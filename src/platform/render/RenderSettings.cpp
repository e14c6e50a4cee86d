/*
 * Fetches the render settings from the current engine context's state.
 */
#include "platform/render/RenderSettings.h"

#include "platform/engine/EngineContext.h"

namespace engine::render {

RenderSettings& settings() { return EngineContext::current().state<RenderSettings>(); }

}  // namespace engine::render
