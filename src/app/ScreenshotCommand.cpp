// `screenshot FILE`: writes the next frame drawn in the window as a PNG. The
// README's pictures are taken this way; a headless run has nothing to draw.
#include "app/ScriptCommands.h"
#include "platform/render/RenderService.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

namespace tractor {

namespace {

void screenshot(ScriptContext& ctx, const ScriptArgs& a) {
    if (!ctx.need_args(a, 1, 1, "screenshot FILE")) return;
    auto* render = ctx.engine.service<engine::RenderService>();
    if (!render || !engine::render::window().open)
        return ctx.fail("screenshot: no window in this run (start with --screenshot to open one)");
    engine::render::request_screenshot(a[0], render->frames_drawn() + 1, false);
    ctx.run_frames(1);
    ctx.check(engine::render::screenshot_written(), a[0] + " written", "not written (see the log)");
}

const bool registered = [] {
    register_script_command("screenshot", screenshot);
    return true;
}();

}  // namespace

}  // namespace tractor
