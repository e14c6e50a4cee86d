#include "missions/drop.h"

#include "ads/AdsScript.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"

void drop::trigger_exit(engine::GameObject& other) {
    if (!other.compare_tag("droping")) return;
    nextcarefull->set_active(true);
    alllevels->set_active(false);
    start_routine("loading", loading());
}

engine::Routine drop::loading() {
    co_await engine::wait_seconds(2);
    failpanel->set_active(true);
    engine::time::set_scale(0.001);
    engine::audio::set_volume(0);
    if (auto* ads = AdsScript::instance.get()) ads->ShowInterstitial();
}

REGISTER_COMPONENT(drop) {
    t.field("alllevels", &drop::alllevels);
    t.field("failpanel", &drop::failpanel);
    t.field("nextcarefull", &drop::nextcarefull);
}
