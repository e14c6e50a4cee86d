// Script checks of what is heard:
//   expect-one-shots REF N   the AudioSource on REF has started N one-shots
//                            (clicks, ticks, chimes) since its scene began
//   expect-music V           the listener's music level
#include <string>

#include "app/ScriptCommands.h"
#include "platform/audio/Audio.h"

namespace tractor {
namespace {

CheckResult one_shots(ScriptContext& ctx, const ScriptArgs& a) {
    double want = 0;
    if (a.size() != 2 || !parse_double(a[1], want))
        return {false, "expect-one-shots REF N", std::to_string(a.size()) + " arguments"};
    std::string err;
    engine::GameObject* o = ctx.resolve_object(a[0], err);
    if (!o) return {false, a[0] + " with " + a[1] + " one-shots", err};
    auto* source = o->get_component<engine::AudioSource>();
    if (!source) return {false, a[0] + " with " + a[1] + " one-shots", "no AudioSource on " + o->path()};
    const int got = source->one_shots_played();
    return {got == int(want), a[0] + " with " + a[1] + " one-shots", std::to_string(got)};
}

CheckResult music(ScriptContext&, const ScriptArgs& a) {
    double want = 0;
    if (a.size() != 1 || !parse_double(a[0], want)) return {false, "expect-music V", "a bad argument"};
    const double got = engine::audio::music_volume();
    return {std::abs(got - want) < 1e-4, "music " + a[0], format_number(got)};
}

[[maybe_unused]] const bool registered =
    (register_script_check("one-shots", one_shots), register_script_check("music", music), true);

}  // namespace
}  // namespace tractor
