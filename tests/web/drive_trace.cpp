// Prints the bits of the tractor's position and rotation on every frame of a
// 30 s drive by the bot (level 13, tractor 2), so the desktop and browser
// builds can be compared bit for bit (tools/web/compare-drive.sh).
#include <cstdio>
#include <cstring>

#include "app/BotMission.h"
#include "app/Services.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace {

unsigned bits(float f) {
    unsigned u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

int main() {
    constexpr int kLevel = 13, kCar = 2;
    engine::Engine eng(tractor::game_scene_options(1));
    tractor::install_headless_services(eng);
    tractor::BotMission m = tractor::start_bot_run(eng, kLevel, kCar);
    engine::GameObject* tractor = eng.world().find_path("/Tractors/Tractor3");
    if (!m.controller || !tractor) return 1;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        eng.step_frame(1.0 / 60);
        const engine::Vec3 p = tractor->position();
        const engine::Quat q = tractor->rotation();
        std::printf("%d %08x %08x %08x %08x %08x %08x %08x\n", frame, bits(p.x), bits(p.y), bits(p.z),
                    bits(q.w), bits(q.x), bits(q.y), bits(q.z));
    }
    return 0;
}
