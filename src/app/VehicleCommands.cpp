// Script commands that move the player: `teleport REF` and
// `drive THROTTLE STEER SECONDS`.
#include <cmath>

#include "app/ScriptCommands.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/Teleport.h"

namespace tractor {

namespace {

// The lookup of REF and the move itself both report through err, so whichever step fails gives the
// command its reason.
void teleport(ScriptContext& ctx, const ScriptArgs& a) {
    if (!ctx.need_args(a, 1, 1, "teleport REF")) return;
    std::string err;
    engine::GameObject* marker = ctx.resolve_object(a[0], err);
    if (!marker) {
        ctx.fail(err);
        return;
    }
    if (!engine::vehicle::teleport_player(*marker, err)) ctx.fail(err);
}

// Holds the throttle and steering as scripted input for that many game seconds.
void drive(ScriptContext& ctx, const ScriptArgs& a) {
    if (!ctx.need_args(a, 3, 3, "drive THROTTLE STEER SECONDS")) return;
    double throttle = 0, steer = 0, seconds = 0;
    if (!parse_double(a[0], throttle) || !parse_double(a[1], steer) || !parse_double(a[2], seconds)) {
        ctx.fail("drive: THROTTLE, STEER and SECONDS must be numbers");
        return;
    }
    // The bounds are inclusive: 1 and -1 pass, while 1.5 fails before any input is set. SECONDS is
    // parsed a second time here, now against the script's time limit.
    if (std::fabs(throttle) > 1 || std::fabs(steer) > 1 || !parse_seconds(a[2], seconds)) {
        ctx.fail("drive: THROTTLE and STEER lie in -1..1 and SECONDS from 0 to " +
                 format_number(kMaxScriptSeconds));
        return;
    }
    engine::vehicle::DriveInput in;
    in.throttle = float(throttle);
    in.steer = float(steer);
    // The input must stand before the wait, since the game time that passes there is what it acts
    // on; clearing it afterwards keeps it from outlasting the command. `drive 1 -0.5 3` holds
    // throttle 1 and steer -0.5 for 3 game seconds.
    engine::vehicle::set_input(engine::vehicle::InputSource::Script, in);
    ctx.wait_game_seconds(seconds);
    engine::vehicle::clear_input(engine::vehicle::InputSource::Script);
}

// The lambda runs during static initialization, so nothing has to call it.
[[maybe_unused]] const bool registered = [] {
    register_script_command("teleport", teleport);
    register_script_command("drive", drive);
    return true;
}();

}  // namespace

}  // namespace tractor
