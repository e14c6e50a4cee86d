#include "frontend/Loading.h"

#include "ads/AdCall.h"
#include "content/SceneNames.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"

void Loading::start() {
    engine::time::set_scale(1);
    start_routine("Loadding1", Loadding1());
}

// The ad manager wakes in this same scene, before any start, so it is there
// for the banner.
engine::Routine Loading::Loadding1() {
    ad_call("ShowTopRighttBanner");
    co_await engine::wait_seconds(2);
    engine::scenes::load(SceneNames::kMenuFromLoading);
}

REGISTER_COMPONENT(Loading) {}
