/*
 * Each frame decides whether the driving readout may show, then updates the speed text, its colour
 * and the slow-down sign from that one decision. The load's strain goes through cue_, which turns
 * it into a level; colour and sign both follow that level, so they agree.
 */
#include "missions/Speedometer.h"

#include <cmath>
#include <string>

#include "missions/RunOutcome.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/vehicle/CargoBed.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/Walker.h"

namespace {

const engine::Color kPlain{1.0f, 0.96f, 0.86f, 1};
const engine::Color kAmber{1.0f, 0.69f, 0.13f, 1};
const engine::Color kRed{1.0f, 0.23f, 0.19f, 1};

const engine::VehicleController* driven_vehicle() {
    // An active walker means the player is on foot, even if a vehicle is still marked as the
    // player's.
    if (!engine::World::current().active_components<engine::Walker>().empty()) return nullptr;
    for (auto* vc : engine::World::current().active_components<engine::VehicleController>())
        if (vc->player) return vc;
    return nullptr;
}

// The strain of the nearest-to-sliding load on any bed; -1 with none riding.
float load_strain() {
    float most = -1;
    for (auto* bed : engine::World::current().active_components<engine::CargoBed>())
        if (bed->riders() > 0) most = std::max(most, bed->strain());
    return most;
}

void show(engine::GameObject* o, bool on) {
    // Acts only on a change, so calling it every frame does not switch the object again.
    if (o && o->active_self() != on) o->set_active(on);
}

}  // namespace

void Speedometer::frame() {
    const engine::VehicleController* vc = driven_vehicle();
    const bool shown = vc && TimerBox && TimerBox->active_in_hierarchy() && !RunOutcome::decided() &&
                       engine::time::scale() > 0.5;
    const float strain = shown ? load_strain() : -1;
    // Negative covers both a hidden readout and an empty bed, so no cue level carries over to the
    // next load.
    if (strain < 0)
        cue_.reset();
    else
        cue_.update(strain, float(engine::time::delta()));
    if (Value) {
        show(&Value->object(), shown);
        // `shown` implies a vehicle, so vc is not null here. A speed of -18.4 reads "18 km/h".
        if (shown) Value->text = std::to_string(int(std::lround(std::fabs(vc->speed_kmh())))) + " km/h";
        Value->color = cue_.level() == LoadCue::Level::Red     ? kRed
                       : cue_.level() == LoadCue::Level::Amber ? kAmber
                                                               : kPlain;
    }
    show(SlowDown.get(), shown && cue_.level() != LoadCue::Level::Clear);
}

REGISTER_COMPONENT(Speedometer) {
    t.field("Value", &Speedometer::Value);
    t.field("SlowDown", &Speedometer::SlowDown);
    t.field("TimerBox", &Speedometer::TimerBox);
}
