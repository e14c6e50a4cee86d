#include "platform/render/RenderSettings.h"

namespace engine::render {

RenderSettings& settings() {
    static RenderSettings s;
    return s;
}

}  // namespace engine::render
