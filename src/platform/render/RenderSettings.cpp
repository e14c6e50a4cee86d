/*
 * Hands out the RenderSettings kept as state in the current EngineContext.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/EngineContext.h"

namespace engine::render {

RenderSettings& settings() { return EngineContext::current().state<RenderSettings>(); }

}  // namespace engine::render
