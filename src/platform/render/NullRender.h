#pragma once
// The render service of a run with no window (the headless run): it
// draws nothing and counts no frames. Window state reads as closed and a
// screenshot asked for is refused with one log line.
#include "platform/render/RenderService.h"

namespace engine {

class NullRender : public RenderService {
public:
    long frames_drawn() const override { return 0; }
    RenderStats last_stats() const override { return {}; }
};

}  // namespace engine
